// The skin's PNG pictures decoded without GDI+ and the system's image codecs, whose loading costs
// each process start-up time and more memory than its pictures: 8-bit truecolour with or without
// alpha, not interlaced, as the skin ships them. Anything else is declined and left to GDI+.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct CSkinPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Top-down rows of 0xAARRGGBB (in memory B, G, R, A, as a 32-bit ARGB bitmap lays them out).
    std::vector<std::uint32_t> argb;
};

// Largest side taken (a DIB section's limit used by the skin).
inline constexpr std::uint32_t kMaxSkinPngSide = 0x7FFF;

// The picture, or nothing for data of another kind, a damaged file (a chunk's CRC, the zlib
// stream's Adler-32, too little or too much image data) or a size beyond the picture limits.
std::optional<CSkinPng> DecodeSkinPng(const std::uint8_t* data, std::size_t size);

// The zlib stream's content when it is exactly nExpected bytes long and its check sums match.
std::optional<std::vector<std::uint8_t>> InflateZlib(const std::uint8_t* data, std::size_t size, std::size_t nExpected);
