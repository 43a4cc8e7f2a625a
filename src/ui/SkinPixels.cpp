/*
 * Converts decoded ARGB pixels to the skin's keyed form: KeyedPixel settles one pixel, and
 * ConvertToKeyedRows applies it to a whole image while turning the rows upside down for a
 * bottom-up bitmap.
 */
#include "ui/SkinPixels.h"

#include <cstring>

// The top byte of the result is 0 in each case, as alpha has been used up here.
std::uint32_t KeyedPixel(std::uint32_t argb, std::uint32_t keyPixel) noexcept
{
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255)
        return argb & 0xFFFFFF;
    if (alpha == 0)
        return keyPixel & 0xFFFFFF;
    // Black at alpha 128 gives (-255 * 128 + 65025) / 255 = 127, a middle grey.
    auto overWhite = [alpha](std::uint32_t c) -> std::uint32_t {
        // (c - 255) * a + 65025 never goes below 0, so the division truncates as intended.
        const int value = (static_cast<int>(c) - 255) * static_cast<int>(alpha) + 65025;
        return static_cast<std::uint32_t>(value / 255);
    };
    const std::uint32_t red = overWhite((argb >> 16) & 0xFF);
    const std::uint32_t green = overWhite((argb >> 8) & 0xFF);
    const std::uint32_t blue = overWhite(argb & 0xFF);
    return (red << 16) | (green << 8) | blue;
}

void ConvertToKeyedRows(const std::uint8_t* src, std::ptrdiff_t srcStride, int width, int height, std::uint32_t* dst,
                        std::uint32_t keyPixel) noexcept
{
    if (!src || !dst || width <= 0 || height <= 0)
        return;
    for (int row = 0; row < height; ++row) {
        // The signed stride lets a negative value walk backwards through memory from the first
        // row.
        const std::uint8_t* line = src + srcStride * row;
        // Source row 0 goes to the last row of the target: with a height of 3, rows 0, 1, 2 land
        // in 2, 1, 0.
        std::uint32_t* out = dst + static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width);
        for (int col = 0; col < width; ++col) {
            std::uint32_t argb;
            // Copied bytewise because the source pointer carries no promise of 4-byte alignment.
            std::memcpy(&argb, line + static_cast<std::size_t>(col) * 4, sizeof(argb));
            out[col] = KeyedPixel(argb, keyPixel);
        }
    }
}
