// Compresses page content for PDF's FlateDecode filter, as a zlib stream
// (deflate/zlib_stream.h). Content streams are plain text that repeats
// itself a lot, so they shrink to about a quarter of their size.
#pragma once

#include <string>
#include <string_view>

std::string SheafPdfDeflate(std::string_view data);
