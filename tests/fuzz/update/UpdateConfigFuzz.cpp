// What the update configuration brings and what is compared with it: the server's version key
// against the launcher's own, made from its file's digest and its version; the throttle's days.
// Input: server key \0 digest bytes \0 version text \0 days (eight bytes) \0 disabled weekdays.
#include "FuzzText.h"
#include "update/UpdateCheckRules.h"

namespace {

bool IsLowerHex(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring serverKey = fields.NextWide();
    const std::string_view digestBytes = fields.NextBytes();
    const std::wstring version = fields.NextWide();
    const uint64_t days = fields.NextNumber();
    const std::string_view disabledBytes = fields.NextBytes();

    const std::span<const uint8_t> digest(reinterpret_cast<const uint8_t*>(digestBytes.data()), digestBytes.size());
    const std::wstring hex = HexOfDigest(digest);
    FUZZ_CHECK(hex.size() == 2 * digest.size());
    for (size_t i = 0; i < digest.size(); ++i) {
        FUZZ_CHECK(IsLowerHex(hex[2 * i]) && IsLowerHex(hex[2 * i + 1]));
        const auto value = [](wchar_t c) { return c <= L'9' ? c - L'0' : c - L'a' + 10; };
        FUZZ_CHECK(value(hex[2 * i]) * 16 + value(hex[2 * i + 1]) == digest[i]);
    }

    const std::wstring digits = VersionDigits(version);
    for (wchar_t c : digits)
        FUZZ_CHECK(c >= L'0' && c <= L'9');
    FUZZ_CHECK(digits.size() <= version.size());
    const std::wstring key = MakeVersionKeyFrom(hex, version);
    FUZZ_CHECK(key.size() >= digits.size() && key.substr(key.size() - digits.size()) == digits);
    if (hex.size() >= digits.size())
        FUZZ_CHECK(key.size() == hex.size() &&
                   hex.substr(0, hex.size() - digits.size()) == key.substr(0, hex.size() - digits.size()));

    // The same key in any ASCII case, and nothing else.
    const bool bSame = IsSameVersionKey(key, serverKey);
    FUZZ_CHECK(bSame == IsSameVersionKey(serverKey, key));
    FUZZ_CHECK(IsSameVersionKey(serverKey, serverKey));
    FUZZ_CHECK(bSame == (fuzz::AsciiLower(key) == fuzz::AsciiLower(serverKey)));

    CUtcDay last{static_cast<unsigned>(days & 0x3FFF), static_cast<unsigned>((days >> 14) % 13),
                 static_cast<unsigned>((days >> 18) % 32)};
    CUtcDay today{static_cast<unsigned>((days >> 23) & 0x3FFF), static_cast<unsigned>((days >> 37) % 13),
                  static_cast<unsigned>((days >> 41) % 32)};
    const unsigned weekday = static_cast<unsigned>((days >> 46) % 7);
    DisableDaysValue disabled{};
    for (size_t i = 0; i < disabled.size() && i < disabledBytes.size(); ++i)
        disabled[i] = static_cast<uint8_t>(disabledBytes[i]);
    // Once a day at most, and never on a disabled weekday (a value of all zeros disables none).
    FUZZ_CHECK(!ThrottleAllowsCheck(today, today, weekday, disabled));
    const bool bSameDay = last.nYear == today.nYear && last.nMonth == today.nMonth && last.nDay == today.nDay;
    const bool bAnyDisabled = disabled[0] || disabled[1] || disabled[2] || disabled[3];
    const bool bDisabledToday =
        bAnyDisabled && (disabled[0] == weekday || disabled[1] == weekday || disabled[2] == weekday);
    FUZZ_CHECK(ThrottleAllowsCheck(last, today, weekday, disabled) == (!bSameDay && !bDisabledToday));
    return 0;
}
