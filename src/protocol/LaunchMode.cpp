/*
 * Turns the argument vector and the executable's location into one LaunchDecision. A known switch
 * in first place settles the mode and, for the two game-window modes, brings numbers with it; the
 * paths are compared only when no switch matched.
 */
#include "protocol/LaunchMode.h"

#include "base/AsciiCase.h"
#include "base/NumberText.h"

#include <string>

namespace {

std::wstring Upper(std::wstring_view text)
{
    std::wstring upper(text);
    for (wchar_t& c : upper)
        c = FoldAsciiUpper(c);
    return upper;
}

struct Switch {
    const wchar_t* pszText;
    LaunchMode mode;
};

// Compared in this order; the first match decides.
constexpr Switch kSwitches[] = {
    {L"/RizuD", LaunchMode::SiblingSite},   {L"/KavrinD", LaunchMode::Shortcut},
    {L"/uninst", LaunchMode::Uninstall},    {L"/update", LaunchMode::Update},
    {L"/newgm", LaunchMode::NewGameWindow}, {L"/gmhall", LaunchMode::HallGameWindow},
};

}  // namespace

long ReadSwitchNumber(std::wstring_view arg, size_t bufferChars) noexcept
{
    if (bufferChars == 0)
        return 0;
    // Leaves room for the terminator: with a buffer of 8, "/12345678" is cut to "/123456" and read
    // as 123456.
    if (arg.size() > bufferChars - 1)
        arg = arg.substr(0, bufferChars - 1);
    if (arg.empty())
        return 0;
    // The first character is dropped without being checked, which is why an empty argument has to
    // return earlier.
    return ParseLeadingLong(arg.substr(1));
}

LaunchDecision DecideLaunchMode(std::span<const std::wstring_view> args, std::wstring_view exePath,
                                std::wstring_view installFolder)
{
    LaunchDecision decision;
    if (args.size() > 1) {
        for (const Switch& s : kSwitches) {
            // Only args[1] is compared, so a switch further back has no effect and an unknown
            // first argument falls through to the location test.
            if (!EqualsIgnoringAsciiCase(args[1], s.pszText))
                continue;
            decision.mode = s.mode;
            if (s.mode == LaunchMode::NewGameWindow || s.mode == LaunchMode::HallGameWindow) {
                // A missing argument reads as empty: no peer window, no tabs.
                decision.nPeerWindow = args.size() > 2 ? ReadSwitchNumber(args[2], kPeerWindowArgChars) : 0;
                if (s.mode == LaunchMode::NewGameWindow)
                    decision.nPeerTabCount = args.size() > 3 ? ReadSwitchNumber(args[3], kPeerTabCountArgChars) : 0;
            }
            return decision;
        }
    }
    // Searching for an empty string succeeds at position 0, so without the first check an unknown
    // install folder would make every executable count as installed.
    const bool inside = !installFolder.empty() && Upper(exePath).find(Upper(installFolder)) != std::wstring::npos;
    decision.mode = inside ? LaunchMode::Installed : LaunchMode::NotInstalled;
    return decision;
}
