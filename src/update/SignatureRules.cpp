#include "update/SignatureRules.h"

namespace {

int HexValue(wchar_t c) noexcept
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

}  // namespace

std::optional<PublisherKey> ParsePublisherKey(std::wstring_view text) noexcept
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    PublisherKey key{};
    if (text.size() != key.size() * 2)
        return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        key[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return key;
}

bool IsAcceptedTrustStatus(uint32_t status) noexcept
{
    return status == kTrustSuccess || status == kTrustUntrustedRoot;
}
