// The role a launcher process plays, decided once at start-up from its first argument and from
// where its executable lies.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The order is fixed: callers test membership in sets of these values.
enum class LaunchMode {
    NotInstalled = 0,    // no switch, executable outside the install folder
    SiblingSite = 1,     // "/RizuD"
    Shortcut = 2,        // "/KavrinD"
    Installed = 3,       // no switch, executable inside the install folder
    Uninstall = 4,       // "/uninst"
    Update = 5,          // "/update"
    NewGameWindow = 6,   // "/newgm /<peer window> /<tab count>"
    HallGameWindow = 7,  // "/gmhall /<peer window>"
};

// The argument buffers of "/newgm" and "/gmhall", terminator included.
inline constexpr size_t kPeerWindowArgChars = 16;
inline constexpr size_t kPeerTabCountArgChars = 8;

struct LaunchDecision {
    LaunchMode mode = LaunchMode::NotInstalled;
    long nPeerWindow = 0;    // meaningful in the two game-window modes
    long nPeerTabCount = 0;  // meaningful in NewGameWindow
};

// The number in a "/<digits>" argument: the argument cut to its buffer, its first character
// skipped, the leading digits read; a missing or digit-less argument gives 0.
long ReadSwitchNumber(std::wstring_view arg, size_t bufferChars) noexcept;

// args holds the whole argument vector, program name first. The location test is a substring
// test of the upper-cased paths; an empty install folder never matches.
LaunchDecision DecideLaunchMode(std::span<const std::wstring_view> args, std::wstring_view exePath,
                                std::wstring_view installFolder);
