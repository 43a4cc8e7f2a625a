// A game page's request to start a sibling program: "app://entergame|<name>[|<site address>]".
// The name comes from a web page and becomes part of a path the launcher starts elevated, so only
// a plain program name is taken; anything else is refused and does nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr std::wstring_view kEnterGamePrefix = L"app://entergame|";
// Longer names are refused; the game-hall download takes the same name.
inline constexpr size_t kSiblingNameMaxChars = 64;

enum class EnterGameVerdict {
    PassOn,   // not an entergame address: the browser's
    Refused,  // cancelled, nothing else happens
    Start,    // cancelled; start the program, or ask to download it
};

struct EnterGameRequest {
    EnterGameVerdict verdict = EnterGameVerdict::PassOn;
    std::wstring strName;         // with its first letter in upper case ("Demo")
    std::wstring strSiteAddress;  // opened when the download is declined
};

// Letters, digits, "-", "_" and "." (never ".."), 1 to kSiblingNameMaxChars characters.
bool IsPlainSiblingName(std::wstring_view name) noexcept;

// siblingSite: the site address used when the page names none. A site address the page names
// must be an http or https address, or the whole request is refused.
EnterGameRequest ParseEnterGame(std::wstring_view url, std::wstring_view siblingSite);

// "<install folder>\<name>.exe"; empty when it would not fit a path buffer.
std::wstring SiblingProgramPath(std::wstring_view installFolder, std::wstring_view name);

// True for the launcher's own programs, which a page never starts: Kavrin, NewKavrin, OldKavrin
// and the running executable's file name (runningExePath a full path or a bare name), with or
// without ".exe", in any ASCII letter case. A page starting them would start launcher after
// launcher.
bool IsLauncherOwnProgram(std::wstring_view name, std::wstring_view runningExePath) noexcept;

// At most one start of the same program (names in any ASCII case) per interval; a page repeating
// its request changes nothing until the interval has passed.
inline constexpr unsigned long long kSiblingStartIntervalMs = 5000;

class CSiblingStartPace {
public:
    // True, and the start counted, when name may start at nowMs (a monotonic clock).
    bool Allows(std::wstring_view name, unsigned long long nowMs);

private:
    // Names started within the interval; a page naming ever new programs is held to this many.
    static constexpr size_t kMaxRecent = 16;
    std::vector<std::pair<std::wstring, unsigned long long>> m_recent;
};
