// The version resource of a downloaded program as the launcher reads it: any bytes are an image,
// read only inside themselves, and what is read never makes a program newer than itself.
// Input: the bytes of a PE image.
#include "update/VersionResourceRules.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> image(data, size);
    size_t nReads = 0;
    const auto info = VersionInfoOf([&](uint64_t nOffset, std::span<uint8_t> out) -> size_t {
        ++nReads;
        if (nOffset >= image.size())
            return 0;
        const size_t n = std::min<uint64_t>(out.size(), image.size() - nOffset);
        std::copy_n(image.begin() + static_cast<ptrdiff_t>(nOffset), n, out.begin());
        return n;
    });
    // Every directory entry costs a read: a hostile count cannot make the walk unbounded.
    if (nReads > 3 * 4096 + 16)
        std::abort();
    if (!info)
        return 0;
    if (2 * (info->internalName.size() + info->originalFilename.size() + info->productName.size()) > size)
        std::abort();
    if (IsNewerLauncher(*info, *info))
        std::abort();
    return 0;
}
