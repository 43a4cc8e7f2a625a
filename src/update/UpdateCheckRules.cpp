/*
 * Holds the decisions of the update check as functions of their arguments alone, with no access to
 * registry, clock or network. The key functions build on each other: MakeVersionKeyFrom joins the
 * text from HexOfDigest with the result of VersionDigits. The rest turn a mode, a check's answer
 * or a date into the next step.
 */
#include "update/UpdateCheckRules.h"

#include "base/AsciiCase.h"

std::wstring HexOfDigest(std::span<const uint8_t> digest)
{
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(digest.size() * 2);
    for (uint8_t byte : digest) {
        // High half first: 0xA7 becomes "a7".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::wstring VersionDigits(std::wstring_view versionText)
{
    std::wstring digits;
    for (wchar_t c : versionText) {
        if (c >= L'0' && c <= L'9')
            digits.push_back(c);
    }
    return digits;
}

std::wstring MakeVersionKeyFrom(std::wstring_view digestHex, std::wstring_view versionText)
{
    const std::wstring digits = VersionDigits(versionText);
    // 32 digest digits and 4 version digits keep 28; the test stops the unsigned difference from
    // wrapping when the digest is the shorter.
    const size_t nKept = digestHex.size() > digits.size() ? digestHex.size() - digits.size() : 0;
    std::wstring key(digestHex.substr(0, nKept));
    key += digits;
    return key;
}

bool IsSameVersionKey(std::wstring_view localKey, std::wstring_view serverKey) noexcept
{
    return EqualsIgnoringAsciiCase(localKey, serverKey);
}

bool ModeRunsAutomaticCheck(LaunchMode mode) noexcept
{
    switch (mode) {
    case LaunchMode::NotInstalled:
    case LaunchMode::SiblingSite:
    case LaunchMode::Uninstall:
    case LaunchMode::NewGameWindow:
        return false;
    // A mode added to LaunchMode checks automatically unless it is listed above.
    default:
        return true;
    }
}

MenuUpdateStep DecideMenuUpdate(bool bDue, bool bCanVerify) noexcept
{
    if (!bDue)
        return MenuUpdateStep::NoUpdate;
    return bCanVerify ? MenuUpdateStep::Restart : MenuUpdateStep::CannotVerify;
}

StartUpdateStep DecideStartUpdate(bool bDue, bool bCanVerify, bool bLoginAccepted) noexcept
{
    // An update that cannot be verified fetches nothing, so ending the login for it would only
    // make the player log in again.
    return bDue && bCanVerify && !bLoginAccepted ? StartUpdateStep::TakeOver : StartUpdateStep::GoOn;
}

bool ExplainsUnverifiableUpdate(LaunchMode mode) noexcept
{
    return mode == LaunchMode::Update;
}

bool ThrottleAllowsCheck(const CUtcDay& lastUpdate, const CUtcDay& today, unsigned todayWeekday,
                         const DisableDaysValue& disabled) noexcept
{
    if (lastUpdate.nYear == today.nYear && lastUpdate.nMonth == today.nMonth && lastUpdate.nDay == today.nDay)
        return false;
    const bool bAnyDisabled = disabled[0] != 0 || disabled[1] != 0 || disabled[2] != 0 || disabled[3] != 0;
    // Without this test an unset value, all zeros, would match Sunday, which Windows numbers 0.
    if (bAnyDisabled) {
        for (size_t i = 0; i < 3; ++i) {
            if (disabled[i] == todayWeekday)
                return false;
        }
    }
    return true;
}
