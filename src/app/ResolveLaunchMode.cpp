/*
 * Gathers the process's arguments, executable path and install folder, upper-cases both paths and
 * hands them to DecideLaunchMode. The decision's peer values go into the two globals, which keep
 * null and 0 in modes that do not use them.
 */
#include "app/ResolveLaunchMode.h"

#include "base/FixedText.h"
#include "store/StorePaths.h"

#include <shellapi.h>
#include <stdlib.h>

#include <string_view>
#include <vector>

HWND g_PeerWindow = nullptr;
int g_PeerTabCount = 0;

namespace {

// The CRT's wide vector; parsed from the command line when the CRT has none (a narrow entry point).
class CArguments {
public:
    CArguments()
    {
        int argc = __argc;
        wchar_t** argv = __wargv;
        if (!argv) {
            m_pParsed = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
            argv = m_pParsed;
        }
        // A failed parse leaves argv null and the list empty; a null entry becomes an empty text,
        // so later arguments keep their positions.
        for (int i = 0; argv && i < argc; ++i)
            m_args.emplace_back(argv[i] ? argv[i] : L"");
    }
    // A copy would free m_pParsed a second time.
    CArguments(const CArguments&) = delete;
    CArguments& operator=(const CArguments&) = delete;
    ~CArguments()
    {
        if (m_pParsed)
            ::LocalFree(m_pParsed);
    }
    const std::vector<std::wstring_view>& Get() const noexcept { return m_args; }

private:
    wchar_t** m_pParsed = nullptr;
    // Views into the CRT's or the parsed vector, not copies: they must not outlive this object.
    std::vector<std::wstring_view> m_args;
};

// The system's upper case of every character, beyond the ASCII letters the rule folds itself.
std::wstring_view UpperInPlace(PathText& text)
{
    const std::wstring_view view = TextOf(text, kPathChars);
    if (!view.empty())
        ::CharUpperBuffW(text, static_cast<DWORD>(view.size()));
    // Still valid after the call: the upper-casing overwrites the same characters and leaves the
    // length unchanged.
    return view;
}

}  // namespace

LaunchMode ResolveLaunchMode()
{
    const CArguments args;
    PathText exePath, installFolder;
    ModulePath(exePath);
    InstallFolder(installFolder);
    const LaunchDecision decision = DecideLaunchMode(args.Get(), UpperInPlace(exePath), UpperInPlace(installFolder));
    if (decision.mode == LaunchMode::NewGameWindow || decision.mode == LaunchMode::HallGameWindow)
        g_PeerWindow = reinterpret_cast<HWND>(static_cast<LONG_PTR>(decision.nPeerWindow));
    if (decision.mode == LaunchMode::NewGameWindow)
        g_PeerTabCount = static_cast<int>(decision.nPeerTabCount);
    return decision.mode;
}
