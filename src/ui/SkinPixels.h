// The one transparency convention of the skin: fully transparent picture pixels become the key
// colour, partly transparent ones are composited over white.
#pragma once

#include <cstddef>
#include <cstdint>

// Magenta; the same value as a COLORREF (0x00BBGGRR) and as a 32-bit DIB pixel (0x00RRGGBB).
inline constexpr std::uint32_t SKIN_KEY_COLOR = 0xFF00FF;

// COLORREF layout to DIB pixel layout (red and blue change places).
constexpr std::uint32_t PixelFromColorRef(std::uint32_t clr) noexcept
{
    return ((clr & 0xFF) << 16) | (clr & 0xFF00) | ((clr >> 16) & 0xFF);
}

// One source pixel 0xAARRGGBB to a keyed pixel 0x00RRGGBB: alpha 255 keeps the colour, alpha 0
// gives keyPixel, any other alpha composites the colour over white.
std::uint32_t KeyedPixel(std::uint32_t argb, std::uint32_t keyPixel) noexcept;

// A top-down ARGB image (srcStride bytes per row, may be negative) into a bottom-up DIB of
// width * height pixels, each through KeyedPixel.
void ConvertToKeyedRows(const std::uint8_t* src, std::ptrdiff_t srcStride, int width, int height, std::uint32_t* dst,
                        std::uint32_t keyPixel) noexcept;

// Most pixels a picture file may have to be painted (4096 x 4096, 64 MB as a bitmap): far beyond
// any picture a window shows, and a downloaded file claiming more cannot make the launcher take
// gigabytes.
inline constexpr std::uint64_t kMaxPicturePixels = 4096ull * 4096ull;

// A picture file's size is painted only when neither side is 0 and it stays within the limit.
constexpr bool IsAcceptedPictureSize(std::uint32_t width, std::uint32_t height) noexcept
{
    return width > 0 && height > 0 && static_cast<std::uint64_t>(width) * height <= kMaxPicturePixels;
}
