/*
 * Checks how paths are built in fixed buffers and how the launcher's files and shortcuts are laid
 * out. ComposeFitting refuses text that does not fit, while CopyTruncated shortens it. The path
 * functions take the first course: they return false and leave an empty string, so a caller never
 * sees a cut path.
 */
#include "base/FixedText.h"
#include "store/StorePathsRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t kCap = 260;

// The array starts uninitialised and str() reads up to the null, so a path function has to run
// first. Reading it after a refusal works only because refusals also write a terminator.
struct Out {
    wchar_t text[kCap];
    std::wstring str() const { return text; }
};

}  // namespace

TEST(ComposeFitting, RejectsWhatDoesNotFitAndLeavesTheBufferEmpty)
{
    wchar_t small[6] = L"xxxxx";
    // Five characters and the terminator fill the six places exactly; one character more, as in
    // the next call, is refused.
    EXPECT_TRUE(ComposeFitting(small, 6, {L"ab", L"cde"}));
    EXPECT_EQ(std::wstring(small), L"abcde");
    EXPECT_FALSE(ComposeFitting(small, 6, {L"ab", L"cdef"}));
    EXPECT_EQ(small[0], L'\0');
    // With capacity 0 there is no room even for the terminator, so empty text fails too.
    EXPECT_FALSE(ComposeFitting(small, 0, {L""}));
}

TEST(CopyTruncated, CutsAtTheBufferAndTerminates)
{
    wchar_t buf[4];
    CopyTruncated(buf, 4, L"abcdef");
    EXPECT_EQ(std::wstring(buf), L"abc");
    CopyTruncated(buf, 4, L"a");
    EXPECT_EQ(std::wstring(buf), L"a");
    EXPECT_EQ(TextOf(buf, 4), L"a");
}

TEST(StoreLayout, InstallFolderAndCounterFileLieUnderCommonAppData)
{
    Out out;
    ASSERT_TRUE(MakeInstallFolder(L"C:\\ProgramData", out.text, kCap));
    EXPECT_EQ(out.str(), L"C:\\ProgramData\\Morvane\\GameLogin");
    ASSERT_TRUE(MakeStatisticIniPath(L"C:\\ProgramData", out.text, kCap));
    EXPECT_EQ(out.str(), L"C:\\ProgramData\\Morvane\\GameLogin\\Statistic.ini");
    EXPECT_FALSE(MakeInstallFolder(L"", out.text, kCap));
    // The suffix \Morvane\GameLogin has 18 characters. A root of 242 gives 260 and leaves no place
    // for the terminator; a root of 241 gives 259 and just fits.
    EXPECT_FALSE(MakeInstallFolder(std::wstring(kCap - 18, L'a'), out.text, kCap));
    EXPECT_EQ(out.str(), L"");
    EXPECT_TRUE(MakeInstallFolder(std::wstring(kCap - 19, L'a'), out.text, kCap));
}

TEST(StoreLayout, ExeFolderPathKeepsTheFolderUpToTheLastBackslash)
{
    // A null name asks for the exe path itself, which needs no backslash. With a name, the part up
    // to the last backslash is kept, so a bare file name has no folder to offer and is refused.
    struct Case {
        const wchar_t* exe;
        const wchar_t* name;
        bool ok;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\a\\b\\Kavrin.exe", L"Statistic.ini", true, L"C:\\a\\b\\Statistic.ini"},
        {L"C:\\a\\b\\Kavrin.exe", nullptr, true, L"C:\\a\\b\\Kavrin.exe"},
        {L"Kavrin.exe", L"Statistic.ini", false, L""},
        {L"Kavrin.exe", nullptr, true, L"Kavrin.exe"},
        {L"C:\\", L"x", true, L"C:\\x"},
    };
    for (const Case& c : cases) {
        Out out;
        EXPECT_EQ(MakeExeFolderPath(c.exe, c.name, out.text, kCap), c.ok) << testing::PrintToString(c.exe);
        EXPECT_EQ(out.str(), c.expected);
    }
    Out out;
    // The exe path has 3 + 250 + 6 = 259 characters and would fit. Its folder with the final
    // backslash has 254, and the 13 of Statistic.ini bring it to 267, so the size of the result is
    // what counts.
    const std::wstring deep = L"C:\\" + std::wstring(250, L'd') + L"\\K.exe";
    EXPECT_FALSE(MakeExeFolderPath(deep, L"Statistic.ini", out.text, kCap));
    EXPECT_EQ(out.str(), L"");
}

TEST(StoreLayout, InstalledExeKeepsTheNameItWasStartedUnder)
{
    Out out;
    ASSERT_TRUE(MakeInstalledExePath(L"C:\\ProgramData\\Morvane\\GameLogin", L"C:\\x\\setup.exe", out.text, kCap));
    EXPECT_EQ(out.str(), L"C:\\ProgramData\\Morvane\\GameLogin\\setup.exe");
    EXPECT_EQ(FileNameOf(L"setup.exe"), L"setup.exe");
    // A path that ends in a backslash has no file name, and joining it would yield just the
    // folder.
    EXPECT_FALSE(MakeInstalledExePath(L"C:\\f", L"C:\\x\\", out.text, kCap));
}

TEST(StoreLayout, ShortcutLocations)
{
    Out out;
    ASSERT_TRUE(MakeShortcutPath(L"C:\\users\\Public\\Desktop", LauncherName, out.text, kCap));
    EXPECT_EQ(out.str(), L"C:\\users\\Public\\Desktop\\MorvaneTessaly极速登录器.lnk");
    ASSERT_TRUE(MakeStartMenuFolder(L"C:\\P\\Programs", out.text, kCap));
    EXPECT_EQ(out.str(), L"C:\\P\\Programs\\Morvane登录器");
    Out uninst;
    ASSERT_TRUE(MakeShortcutPath(L"C:\\P\\Programs\\Morvane登录器", UninstallShortcutName, uninst.text, kCap));
    EXPECT_EQ(uninst.str(), L"C:\\P\\Programs\\Morvane登录器\\卸载 MorvaneTessaly极速登录器.lnk");
}

TEST(StoreLayout, FormerDesktopShortcutUsesTheDocumentsParent)
{
    Out out;
    ASSERT_TRUE(MakeFormerDesktopShortcut(L"C:\\users\\bob\\Documents", L"C:\\users\\Public\\Desktop", out.text, kCap));
    EXPECT_EQ(out.str(), L"C:\\users\\bob\\Desktop\\MorvaneTessaly极速登录器.lnk");
    // Each of the two paths needs a backslash: a bare Documents has no parent folder, and a bare
    // Desktop is refused as well.
    EXPECT_FALSE(MakeFormerDesktopShortcut(L"Documents", L"C:\\users\\Public\\Desktop", out.text, kCap));
    EXPECT_FALSE(MakeFormerDesktopShortcut(L"C:\\users\\bob\\Documents", L"Desktop", out.text, kCap));
}
