// Decoding a skin PNG: never a read past the data, and a picture only when it is whole: one pixel
// for each of its width x height, sides within the picture limits, and the same picture again
// when its bytes are decoded once more.
// Input: the file's bytes as they are.
#include "ui/SkinPixels.h"
#include "ui/SkinPngRules.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<CSkinPng> png = DecodeSkinPng(data, size);
    if (!png)
        return 0;
    if (png->width > kMaxSkinPngSide || png->height > kMaxSkinPngSide ||
        !IsAcceptedPictureSize(png->width, png->height) ||
        png->argb.size() != static_cast<size_t>(png->width) * png->height)
        std::abort();
    const std::optional<CSkinPng> again = DecodeSkinPng(data, size);
    if (!again || again->argb != png->argb)
        std::abort();
    return 0;
}
