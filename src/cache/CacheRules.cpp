#include "cache/CacheRules.h"

#include "base/AsciiCase.h"

namespace {

constexpr std::wstring_view kLoaderPattern = L"WMainLoader.swf?username=";

}  // namespace

bool IsLoaderCacheAddress(std::wstring_view address) noexcept
{
    // ASCII folding only: folding other letters could turn them into ones of the pattern.
    if (address.size() < kLoaderPattern.size())
        return false;
    for (size_t i = 0; i + kLoaderPattern.size() <= address.size(); ++i) {
        if (StartsWithIgnoringAsciiCase(address.substr(i), kLoaderPattern))
            return true;
    }
    return false;
}
