// What decides whether the launcher asks for an update: the version key of its own file, the
// comparison with the server's key, and the throttle of the automatic check.
#pragma once

#include "protocol/LaunchMode.h"
#include "store/DisableDaysRules.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The digest as lowercase hexadecimal, two digits per byte.
std::wstring HexOfDigest(std::span<const uint8_t> digest);

// The digits of the version ("3.0.0.1" -> "3001").
std::wstring VersionDigits(std::wstring_view versionText);

// The digest's hexadecimal text cut so that, with the version digits after it, the key keeps the
// digest's length: 28 digest digits and "3001" for an MD5. An empty digest gives the digits alone.
std::wstring MakeVersionKeyFrom(std::wstring_view digestHex, std::wstring_view versionText);

// Keys are hexadecimal: a server that writes its letters in upper case still means the same key.
bool IsSameVersionKey(std::wstring_view localKey, std::wstring_view serverKey) noexcept;

// The automatic check belongs to starts through the shortcuts; the other modes never ask.
bool ModeRunsAutomaticCheck(LaunchMode mode) noexcept;

// What the menu's update command does with its check: an update that this launcher could not
// verify is explained where the player asked, and the running launcher with its tabs stays.
enum class MenuUpdateStep {
    NoUpdate,      // nothing due (or no answer): says so
    CannotVerify,  // due, but nothing to verify a download against: says so, nothing is fetched
    Restart,       // due and verifiable: the update process takes over
};
MenuUpdateStep DecideMenuUpdate(bool bDue, bool bCanVerify) noexcept;

// What a start through the shortcut does with its automatic check's answer, which comes while its
// main window and first login are already up: an update that is due and can be verified takes the
// start over (the window and its login end, the download and swap follow, as when the check ran
// first); once a login has been accepted the player keeps the game, and the update waits for the
// next start (its day is not recorded).
enum class StartUpdateStep {
    GoOn,      // this start goes on and counts itself
    TakeOver,  // the main window ends and the update is downloaded and swapped in
};
StartUpdateStep DecideStartUpdate(bool bDue, bool bCanVerify, bool bLoginAccepted) noexcept;

// Only the start that the player asked for explains that no update can be verified; the automatic
// check at every start stays silent about it.
bool ExplainsUnverifiableUpdate(LaunchMode mode) noexcept;

// A UTC calendar day; all zero for an UpdTime never written.
struct CUtcDay {
    unsigned nYear = 0;
    unsigned nMonth = 0;
    unsigned nDay = 0;
};

// True when an automatic check may run: not on the UTC day of the last update, and not on one of
// the disabled weekdays (a value of 0 disables none).
bool ThrottleAllowsCheck(const CUtcDay& lastUpdate, const CUtcDay& today, unsigned todayWeekday,
                         const DisableDaysValue& disabled) noexcept;
