// Launch switches and the command lines of child processes. A command line is split into arguments
// as the child's runtime splits it, so the round trip goes through the same reading a child makes.
// Input: command line \0 executable path \0 install folder \0 window \0 tab count (decimal texts).
#include "FuzzText.h"
#include "NumberReading.h"
#include "protocol/CommandLines.h"
#include "protocol/LaunchMode.h"

#include <vector>

namespace {

// Space and tab are the sole separators; a newline or other control character stays part of its
// argument.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The arguments of a command line by the Windows rules: the program name up to the next quote or
// blank, unescaped; then 2n backslashes and a quote give n backslashes and toggle quoting,
// 2n+1 give n and a literal quote, and "" inside quotes is a literal quote.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line)
{
    // The result holds at least the program name, empty for an empty line, so args[0] can be read
    // without a check.
    std::vector<std::wstring> args;
    size_t i = 0;
    std::wstring arg;
    // Backslashes are plain characters in the program name, so "C:\a b\x.exe" in quotes comes out
    // whole. Without a closing quote the name runs to the end of the line.
    if (i < line.size() && line[i] == L'"') {
        const size_t close = line.find(L'"', 1);
        arg.assign(line.substr(1, close == std::wstring_view::npos ? close : close - 1));
        i = close == std::wstring_view::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && !IsBlank(line[i]))
            arg += line[i++];
    }
    args.push_back(arg);
    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size())
            return args;
        arg.clear();
        // Quoting can start and stop inside one argument: a"b c"d is the single argument ab cd.
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            size_t slashes = 0;
            while (i < line.size() && line[i] == L'\\') {
                ++slashes;
                ++i;
            }
            // Backslashes are counted first because their meaning depends on what follows the run.
            // Three and a quote give one backslash and a literal quote; two and a quote give one
            // backslash and toggle quoting.
            if (i < line.size() && line[i] == L'"') {
                arg.append(slashes / 2, L'\\');
                if (slashes % 2) {
                    arg += L'"';
                    ++i;
                } else if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    arg += L'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.append(slashes, L'\\');
                if (i < line.size() && (quoted || !IsBlank(line[i])))
                    arg += line[i++];
            }
        }
        // Added even when empty, so "" on the line counts as an argument and later ones keep their
        // positions.
        args.push_back(arg);
    }
}

// Folds ASCII letters only; any other letter must match exactly in the switch and folder
// comparisons.
std::wstring Upper(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return out;
}

// Models an argument copied into a buffer of bufferChars units, one of them for the terminator,
// then read past its first character. With 4 units "/12345" is cut to "/12" and reads as 12.
// bufferChars must not be 0: the subtraction would wrap and keep the whole argument, so the caller
// handles that case itself.
int64_t SwitchNumber(std::wstring_view arg, size_t bufferChars)
{
    arg = arg.substr(0, bufferChars - 1);
    return arg.empty() ? 0 : fuzz::ReadLong32(arg.substr(1));
}

LaunchDecision Decide(const std::vector<std::wstring>& args, std::wstring_view exe, std::wstring_view folder)
{
    std::vector<std::wstring_view> views(args.begin(), args.end());
    return DecideLaunchMode(views, exe, folder);
}

// Works out the decision independently from args[1] and compares it with the launcher's. The
// switch must match whole, in either case: "/update" counts, while "/UPDATE1" falls through to the
// test of whether the executable's path contains the folder.
void CheckDecision(const std::vector<std::wstring>& args, std::wstring_view exe, std::wstring_view folder)
{
    const LaunchDecision d = Decide(args, exe, folder);
    const std::wstring first = args.size() > 1 ? Upper(args[1]) : L"";
    LaunchMode expected;
    if (first == L"/RIZUD")
        expected = LaunchMode::SiblingSite;
    else if (first == L"/KAVRIND")
        expected = LaunchMode::Shortcut;
    else if (first == L"/UNINST")
        expected = LaunchMode::Uninstall;
    else if (first == L"/UPDATE")
        expected = LaunchMode::Update;
    else if (first == L"/NEWGM")
        expected = LaunchMode::NewGameWindow;
    else if (first == L"/GMHALL")
        expected = LaunchMode::HallGameWindow;
    else
        expected = !folder.empty() && Upper(exe).find(Upper(folder)) != std::wstring::npos ? LaunchMode::Installed
                                                                                          : LaunchMode::NotInstalled;
    FUZZ_CHECK(d.mode == expected);
    const bool gameWindow = expected == LaunchMode::NewGameWindow || expected == LaunchMode::HallGameWindow;
    // A missing number counts as 0. The hall window takes only the peer window, so its tab count
    // stays 0 even when a fourth argument is present.
    const int64_t window = gameWindow && args.size() > 2 ? SwitchNumber(args[2], kPeerWindowArgChars) : 0;
    const int64_t tabs =
        expected == LaunchMode::NewGameWindow && args.size() > 3 ? SwitchNumber(args[3], kPeerTabCountArgChars) : 0;
    FUZZ_CHECK(d.nPeerWindow == window);
    FUZZ_CHECK(d.nPeerTabCount == tabs);
}

void CheckChildLines(const std::wstring& exe, std::wstring_view folder, int64_t window, int tabs)
{
    // A quote inside the path would end the quoted program name early, so such a path must be
    // refused rather than split wrongly.
    const bool quotable = !exe.empty() && exe.find(L'"') == std::wstring::npos && exe.back() != L'\\';
    // Blanks and control characters inside quotes stay in the name; an embedded zero would end the line.
    const bool fits = window >= INT32_MIN && window <= INT32_MAX && std::to_wstring(tabs).size() + 1 < kPeerTabCountArgChars;

    const std::optional<std::wstring> update = BuildUpdateCommandLine(exe);
    FUZZ_CHECK(update.has_value() == quotable);
    if (update) {
        const std::vector<std::wstring> args = SplitCommandLine(*update);
        FUZZ_CHECK(args.size() == 2 && args[0] == exe);
        FUZZ_CHECK(Decide(args, exe, folder).mode == LaunchMode::Update);
    }

    // The window has to fit 32 bits because it is read back as a 32-bit number. The tab text needs
    // room for its leading character and the terminator: -5 takes two units, so the buffer must
    // have at least 4.
    const std::optional<std::wstring> child = BuildNewGameCommandLine(exe, window, tabs);
    FUZZ_CHECK(child.has_value() == (quotable && fits));
    if (child) {
        const std::vector<std::wstring> args = SplitCommandLine(*child);
        FUZZ_CHECK(args.size() == 4 && args[0] == exe);
        const LaunchDecision d = Decide(args, exe, folder);
        FUZZ_CHECK(d.mode == LaunchMode::NewGameWindow);
        FUZZ_CHECK(d.nPeerWindow == window);
        FUZZ_CHECK(d.nPeerTabCount == tabs);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring line = fields.NextWide();
    const std::wstring exe = fields.NextWide();
    const std::wstring folder = fields.NextWide();
    const int64_t window = fuzz::DecimalOf(fields.NextBytes());
    const int tabs = static_cast<int>(fuzz::DecimalOf(fields.NextBytes()));

    const std::vector<std::wstring> args = SplitCommandLine(line);
    CheckDecision(args, exe, folder);
    for (const std::wstring& arg : args) {
        // Starts at 0 to cover the buffer that holds nothing, and at 1 to cover the one with room
        // for the terminator alone; both must give 0.
        for (size_t buffer = 0; buffer <= 20; ++buffer) {
            const long n = ReadSwitchNumber(arg, buffer);
            FUZZ_CHECK(n == (buffer == 0 ? 0 : SwitchNumber(arg, buffer)));
        }
    }
    CheckChildLines(exe, folder, window, tabs);
    return 0;
}
