// A zlib stream (RFC 1950) of data deflated (RFC 1951) by a small encoder of
// ours: one block in the fixed codes with greedy matches found through hash
// chains, or stored blocks where that would be larger, so the stream is
// never much larger than the data. For the PDF writer's page content and the
// PNG files of screenshots: the win32 tree is cross-built without a zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// chainTries: how many earlier places with the same three bytes are tried
// for each match; more finds longer matches and costs time.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data, int chainTries);
