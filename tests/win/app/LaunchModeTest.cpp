// The launch mode from the real argument vector and module path: a probe program is copied into,
// below, beside and outside the install folder and started with chosen command lines.
#include "protocol/StartProgram.h"
#include "store/StorePaths.h"
#include "framework/Handles.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The defaults of mode, peer and tabs are values the tests never expect, so a result that was not
// read cannot pass for a real answer.
struct ProbeResult {
    int mode = -1;
    long long peer = -1;
    int tabs = -1;
    int stable = 0;
    unsigned long flags = 0;
    unsigned show = 0;
};

std::wstring InstallDir()
{
    PathText folder;
    InstallFolder(folder);
    return folder;
}

// Copies the probe to folder\name and returns the copy's path.
std::wstring PlaceProbe(const std::wstring& folder, const wchar_t* name = L"probe.exe")
{
    PathText source;
    // The probe must have been built into the folder of the test program, from where it is copied
    // over any earlier copy.
    EXPECT_TRUE(ExeFolderPath(L"launch_probe.exe", source));
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    const std::wstring target = folder + L"\\" + name;
    EXPECT_TRUE(::CopyFileW(source, target.c_str(), FALSE)) << "copy to " << testing::PrintToString(target);
    ::DeleteFileW((folder + L"\\probe-result.txt").c_str());
    // With the old probe-result.txt deleted, a result found later comes from a run of this copy.
    return target;
}

bool ReadResult(const std::wstring& folder, ProbeResult& result)
{
    FILE* f = _wfopen((folder + L"\\probe-result.txt").c_str(), L"r");
    if (!f)
        return false;
    // The pattern has to match the line LaunchProbe.cpp prints, field for field and in order.
    // Anything short of six converted values counts as no result, though the fields before the
    // mismatch are already filled.
    const int n = std::fscanf(f, "mode=%d peer=%lld tabs=%d stable=%d flags=%lu show=%u", &result.mode, &result.peer,
                              &result.tabs, &result.stable, &result.flags, &result.show);
    std::fclose(f);
    return n == 6;
}

// Runs "<quoted probe path> <arguments>" to its end.
ProbeResult RunProbe(const std::wstring& probePath, const std::wstring& arguments, const wchar_t* spelledPath = nullptr)
{
    // spelledPath changes only how the program is named on the command line; the result is still
    // looked up beside probePath.
    std::wstring commandLine = L"\"" + std::wstring(spelledPath ? spelledPath : probePath.c_str()) + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ProbeResult result;
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start " << testing::PrintToString(commandLine);
        return result;
    }
    COwnedHandle process(pi.hProcess), thread(pi.hThread);
    EXPECT_EQ(::WaitForSingleObject(process.Get(), 20000), WAIT_OBJECT_0);
    // Starts at a value other than 0 so that a failed query does not look like success. The probe
    // itself returns 2, 3 or 4 when it cannot write its result.
    DWORD code = 99;
    ::GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, 0u);
    const std::wstring folder = probePath.substr(0, probePath.rfind(L'\\'));
    EXPECT_TRUE(ReadResult(folder, result)) << testing::PrintToString(commandLine);
    return result;
}

}  // namespace

// Without arguments the mode follows from the folder alone: 3 for the install folder and what lies
// below it, 0 for unrelated places.
TEST(ResolveLaunchMode, LocationDecidesWithoutASwitch)
{
    const std::wstring install = InstallDir();
    ASSERT_FALSE(install.empty());
    struct Case {
        std::wstring folder;
        int mode;
    } cases[] = {
        {install, 3},
        {install + L"\\sub\\deeper", 3},
        {install + L"2", 3},  // a path that merely contains the folder
        {L"C:\\launch-probe\\Morvane\\GameLogin", 0},
        {L"C:\\launch-probe\\outside", 0},
    };
    for (const Case& c : cases) {
        const std::wstring probe = PlaceProbe(c.folder);
        const ProbeResult r = RunProbe(probe, L"");
        EXPECT_EQ(r.mode, c.mode) << testing::PrintToString(c.folder);
        EXPECT_EQ(r.peer, 0);
        EXPECT_EQ(r.stable, 1);
    }
}

TEST(ResolveLaunchMode, PathSpelledInAnotherCaseIsStillInside)
{
    const std::wstring probe = PlaceProbe(InstallDir());
    // Windows finds the same file under the lower-case name, so just the spelling of the path
    // differs from the install folder's.
    std::wstring lower = probe;
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(towlower(c));
    EXPECT_EQ(RunProbe(probe, L"", lower.c_str()).mode, 3);
}

TEST(ResolveLaunchMode, FirstArgumentOfTheRealCommandLine)
{
    const std::wstring outside = PlaceProbe(L"C:\\launch-probe\\args");
    // The rows pin down the parsing. Switches ignore case but must match whole, so "/uninstall"
    // gives 0, and they count only as the first argument, so "x /uninst" does too. Numbers follow
    // a slash, with a blank after it allowed. Oversized ones are limited: 12345678901234567890
    // becomes 2147483647, and 123456789 keeps its first six digits, 123456. With "/gmhall" the
    // second number is ignored and tabs stays 0.
    struct Case {
        const wchar_t* arguments;
        int mode;
        long long peer;
        int tabs;
    } cases[] = {
        {L"/RizuD", 1, 0, 0},
        {L"/kavrind", 2, 0, 0},
        {L"/UNINST", 4, 0, 0},
        {L"/Update", 5, 0, 0},
        {L"/uninstall", 0, 0, 0},
        {L"x /uninst", 0, 0, 0},
        {L"/newGM /656 /2", 6, 656, 2},
        {L"\"/newgm\" \"/656\" \"/2\"", 6, 656, 2},
        {L"/gmhall /656", 7, 656, 0},
        {L"/gmhall /656 /2", 7, 656, 0},
        {L"/newgm", 6, 0, 0},
        {L"/newgm /656", 6, 656, 0},
        {L"/newgm /12345678901234567890 /123456789", 6, 2147483647LL, 123456},
        {L"/newgm \"/ 77\" /3", 6, 77, 3},
    };
    for (const Case& c : cases) {
        const ProbeResult r = RunProbe(outside, c.arguments);
        EXPECT_EQ(r.mode, c.mode) << testing::PrintToString(std::wstring(c.arguments));
        EXPECT_EQ(r.peer, c.peer) << testing::PrintToString(std::wstring(c.arguments));
        EXPECT_EQ(r.tabs, c.tabs) << testing::PrintToString(std::wstring(c.arguments));
        EXPECT_EQ(r.stable, 1);
    }
    // A switch decides inside the install folder too.
    EXPECT_EQ(RunProbe(PlaceProbe(InstallDir()), L"/uninst").mode, 4);
}

TEST(StartProgram, StartsTheQuotedPathWithoutArgumentsShownNormally)
{
    const std::wstring folder = L"C:\\launch-probe\\with space";
    const std::wstring probe = PlaceProbe(folder, L"probe copy.exe");
    ASSERT_TRUE(StartProgram(probe.c_str()));
    ProbeResult r;
    bool found = false;
    // StartProgram reports only whether the start worked and gives no handle to wait on, so the
    // result file is polled for up to 200 x 50 ms, or 10 seconds plus the reads.
    for (int i = 0; i < 200 && !(found = ReadResult(folder, r)); ++i)
        ::Sleep(50);
    ASSERT_TRUE(found);
    EXPECT_EQ(r.mode, 0);
    // Wine 8 ignores a priority class given to CreateProcessW (the child always reports NORMAL), so
    // IDLE_PRIORITY_CLASS cannot be observed here.
    EXPECT_TRUE(r.flags & STARTF_USESHOWWINDOW);
    // The show value has a meaning only together with the STARTF_USESHOWWINDOW flag, hence both
    // checks.
    EXPECT_EQ(r.show, static_cast<unsigned>(SW_SHOWNORMAL));
}

TEST(StartProgram, RefusesPathsItCannotQuoteSafely)
{
    // Put between quotes, this path would end at its own quote and hand "/uninst" to the started
    // program as a switch.
    EXPECT_FALSE(StartProgram(L"C:\\launch-probe\\a\" /uninst \"b.exe"));
    EXPECT_FALSE(StartProgram(L""));
    // 3 + 300 + 4 = 307 characters, more than the 260 of MAX_PATH.
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'a') + L".exe";
    EXPECT_FALSE(StartProgram(tooLong.c_str()));
    // A well-formed path with nothing behind it: here the start itself fails, and the caller must
    // be told.
    EXPECT_FALSE(StartProgram(L"C:\\launch-probe\\missing\\nothing.exe"));
}
