// Compresses page content for PDF's FlateDecode filter: a zlib stream of
// one deflate block with the fixed codes and matches found through a hash
// of three bytes. Content streams are plain text that repeats itself a lot,
// so this small encoder takes them to about a quarter of their size.
#pragma once

#include <string>
#include <string_view>

std::string SheafPdfDeflate(std::string_view data);
