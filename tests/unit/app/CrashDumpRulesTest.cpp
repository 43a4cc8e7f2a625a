/*
 * Checks how a crash dump path is made from a program path: what follows the last dot of the file
 * name gives way to "dmp", and a name without a dot yields no path.
 */
#include "app/CrashDumpRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring DumpPath(std::wstring_view exePath, size_t cap = 260)
{
    std::wstring out(cap, L'#');
    if (!MakeCrashDumpPath(exePath, out.data(), cap))
        return out[0] == L'\0' ? L"<none>" : L"<dirty>";
    return out.c_str();
}

}  // namespace

TEST(CrashDumpPath, ReplacesTheExtensionOfTheFileName)
{
    EXPECT_EQ(DumpPath(L"C:\\x\\launcher.exe"), L"C:\\x\\launcher.dmp");
    EXPECT_EQ(DumpPath(L"C:\\x\\setup.v2.exe"), L"C:\\x\\setup.v2.dmp");
    EXPECT_EQ(DumpPath(L"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.EXE"),
              L"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.dmp");
    EXPECT_EQ(DumpPath(L"launcher.exe"), L"launcher.dmp");
}

TEST(CrashDumpPath, NoDumpWithoutADotInTheFileName)
{
    EXPECT_EQ(DumpPath(L"C:\\x\\launcher"), L"<none>");
    EXPECT_EQ(DumpPath(L"C:\\games.v2\\launcher"), L"<none>");
    EXPECT_EQ(DumpPath(L""), L"<none>");
}

TEST(CrashDumpPath, RefusesAPathThatDoesNotFit)
{
    const std::wstring exe = L"C:\\" + std::wstring(250, L'a') + L".e";  // 255 characters
    EXPECT_EQ(DumpPath(exe, 260), exe.substr(0, 253) + L".dmp");
    // The 253 kept characters and ".dmp" make 257, and the terminator needs one more, so 258 is
    // the smallest capacity that works.
    EXPECT_EQ(DumpPath(exe, 257), L"<none>");
    EXPECT_EQ(DumpPath(exe, 258), exe.substr(0, 253) + L".dmp");
}
