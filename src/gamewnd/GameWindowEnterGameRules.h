// A game page's request to start a sibling program: "app://entergame|<name>[|<site address>]".
// The name comes from a web page and becomes part of a path the launcher starts elevated, so only
// a plain program name is taken; anything else is refused and does nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
