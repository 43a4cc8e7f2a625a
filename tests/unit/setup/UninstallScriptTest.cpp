#include "setup/UninstallSelfDeleteRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text must end with CR LF";
    return lines;
}

const char kExe[] = "C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe";
const char kScript[] = "C:\\users\\bob\\Temp\\Del1A2B.tmp.bat";
const char kPing[] = "C:\\windows\\system32\\ping.exe";

// The script for an ASCII executable path, whose folder is its text up to the last backslash.
std::optional<std::string> Build(SelfDeleteForm form, std::string_view exe, std::string_view script)
{
    const size_t slash = exe.rfind('\\');
    return BuildSelfDeleteScript(form, exe, exe.substr(0, slash == std::string_view::npos ? exe.size() : slash), script,
                                 kPing);
}

}  // namespace

TEST(SelfDeleteScript, ShortFormLineByLine)
{
    auto text = Build(SelfDeleteForm::Short, kExe, kScript);
    ASSERT_TRUE(text);
    std::vector<std::string> expected = {
        "cd\\",
        ":delexe",
        "\"C:\\windows\\system32\\ping.exe\" -n 1 127.0.0.1",
        "del \"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe\"",
        "if exist \"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe\" goto :delexe",
        "del \"C:\\users\\bob\\Temp\\Del1A2B.tmp.bat\"",
    };
    EXPECT_EQ(Lines(*text), expected);
}

TEST(SelfDeleteScript, LongFormAlsoEmptiesAndRemovesTheFolder)
{
    auto text = Build(SelfDeleteForm::Long, kExe, kScript);
    ASSERT_TRUE(text);
    std::vector<std::string> expected = {
        "cd\\",
        ":delexe",
        "\"C:\\windows\\system32\\ping.exe\" -n 1 127.0.0.1",
        "del \"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe\"",
        "if exist \"C:\\ProgramData\\Morvane\\GameLogin\\Kavrin.exe\" goto :delexe",
        "del \"C:\\ProgramData\\Morvane\\GameLogin\" /Q /F /A",
        "rd \"C:\\ProgramData\\Morvane\\GameLogin\"",
        "del \"C:\\users\\bob\\Temp\\Del1A2B.tmp.bat\"",
    };
    EXPECT_EQ(Lines(*text), expected);
}

// Only the ping of the system folder runs, whatever the drive root holds; a system folder no
// quoting keeps literal gives no script.
TEST(SelfDeleteScript, PingByItsFullPath)
{
    const std::string exe = kExe;
    auto text = BuildSelfDeleteScript(SelfDeleteForm::Short, exe, "C:\\x", kScript, "D:\\100% win\\system32\\ping.exe");
    ASSERT_TRUE(text);
    EXPECT_EQ(Lines(*text)[2], "\"D:\\100%% win\\system32\\ping.exe\" -n 1 127.0.0.1");
    EXPECT_FALSE(BuildSelfDeleteScript(SelfDeleteForm::Short, exe, "C:\\x", kScript, ""));
    EXPECT_FALSE(BuildSelfDeleteScript(SelfDeleteForm::Short, exe, "C:\\x", kScript, "C:\\a|b\\ping.exe"));
}

// In a double-byte code page a trail byte is part of its character: GBK "亅" is 81 7C.
TEST(SelfDeleteScript, TrailBytesOfDoubleByteCharactersAreNoSyntax)
{
    AnsiLeadBytes gbk;
    for (unsigned b = 0x81; b <= 0xFE; ++b)
        gbk.set(b);
    const struct {
        const char* path;
        bool bSafeInGbk;
        bool bSafeSingleByte;
    } cases[] = {
        {"D:\\\x81\x7C\\Kavrin.exe", true, false},
        {"D:\\\xB8\xB8\x81\x7C.exe", true, false},
        {"D:\\\x81\x7C|.exe", false, false},  // a real "|" after the character
        {"D:\\ab\x81", false, true},          // a lead byte without its trail
        {"D:\\\xE4\xBA\x85\\x", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBatchSafePath(c.path, gbk), c.bSafeInGbk) << testing::PrintToString(std::string(c.path));
        EXPECT_EQ(IsBatchSafePath(c.path), c.bSafeSingleByte) << testing::PrintToString(std::string(c.path));
    }
    const std::string exe = "D:\\\x81\x7C\\Kavrin.exe";
    EXPECT_TRUE(BuildSelfDeleteScript(SelfDeleteForm::Long, exe, "D:\\\x81\x7C", kScript, kPing, gbk));
    EXPECT_FALSE(BuildSelfDeleteScript(SelfDeleteForm::Long, exe, "D:\\\x81\x7C", kScript, kPing));
}

TEST(SelfDeleteScript, LongFormOnlyWhenTheExecutableIsAlone)
{
    EXPECT_EQ(ChooseSelfDeleteForm(0), SelfDeleteForm::Long);
    EXPECT_EQ(ChooseSelfDeleteForm(1), SelfDeleteForm::Long);
    EXPECT_EQ(ChooseSelfDeleteForm(2), SelfDeleteForm::Short);
    EXPECT_EQ(ChooseSelfDeleteForm(-1), SelfDeleteForm::Long);
}

TEST(SelfDeleteScript, ExecutableInADriveRootNeverEmptiesTheDrive)
{
    auto text = Build(SelfDeleteForm::Long, "D:\\setup.exe", kScript);
    ASSERT_TRUE(text);
    std::vector<std::string> lines = Lines(*text);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5], std::string("del \"") + kScript + "\"");
}

TEST(SelfDeleteScript, FolderIsTheWidePathUpToItsLastBackslash)
{
    EXPECT_EQ(ScriptFolderOf(L"C:\\a b\\c\\x.exe"), L"C:\\a b\\c");
    EXPECT_EQ(ScriptFolderOf(L"x.exe"), L"x.exe");
    EXPECT_EQ(ScriptFolderOf(L"C:\\dir\\"), L"C:\\dir");
    // "乗" is 81 5C in GBK: its trail byte is no backslash in the wide text.
    EXPECT_EQ(ScriptFolderOf(L"D:\\Games\\\u4E57.exe"), L"D:\\Games");
    EXPECT_EQ(ScriptFolderOf(L"D:\\\u4E57\\\u4E57.exe"), L"D:\\\u4E57");
}

TEST(SelfDeleteScript, LongFormEmptiesTheFolderGivenNotOneCutFromTheBytes)
{
    // D:\Games\乗.exe in GBK: the last 0x5C byte is the trail of 乗.
    const std::string exe = "D:\\Games\\\x81\x5C.exe";
    auto text = BuildSelfDeleteScript(SelfDeleteForm::Long, exe, "D:\\Games", kScript, kPing);
    ASSERT_TRUE(text);
    std::vector<std::string> lines = Lines(*text);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5], "del \"D:\\Games\" /Q /F /A");
    EXPECT_EQ(lines[6], "rd \"D:\\Games\"");
    EXPECT_FALSE(BuildSelfDeleteScript(SelfDeleteForm::Long, exe, "D:\\a\"b", kScript, kPing));
}

// Characters a Windows path may hold that mean something to cmd stay literal: inside double
// quotes & ^ ( ) ! < > | are plain text, and "%" is doubled against variable expansion (the
// script runs with delayed expansion off, so "!" needs nothing).
TEST(SelfDeleteScript, HostilePathCharactersStayLiteral)
{
    struct Case {
        const char* path;
        const char* quoted;
    } cases[] = {
        {"C:\\100%\\a.exe", "\"C:\\100%%\\a.exe\""},
        {"C:\\%TEMP%\\a.exe", "\"C:\\%%TEMP%%\\a.exe\""},
        {"C:\\%~dp0\\%1.exe", "\"C:\\%%~dp0\\%%1.exe\""},
        {"C:\\a&del x\\b.exe", "\"C:\\a&del x\\b.exe\""},
        {"C:\\^(x)\\!y!.exe", "\"C:\\^(x)\\!y!.exe\""},
        {"C:\\a b\\goto :delexe.exe", "\"C:\\a b\\goto :delexe.exe\""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsBatchSafePath(c.path)) << c.path;
        EXPECT_EQ(QuoteForBatch(c.path), c.quoted);
        auto text = Build(SelfDeleteForm::Long, c.path, c.path);
        ASSERT_TRUE(text) << c.path;
        std::vector<std::string> lines = Lines(*text);
        ASSERT_EQ(lines.size(), 8u) << c.path;
        EXPECT_EQ(lines[3], std::string("del ") + c.quoted);
        EXPECT_EQ(lines[4], std::string("if exist ") + c.quoted + " goto :delexe");
        EXPECT_EQ(lines[7], std::string("del ") + c.quoted);
    }
}

TEST(SelfDeleteScript, RefusesPathsThatQuotingCannotKeepLiteral)
{
    const std::string hostile[] = {
        "",
        "C:\\a\"&calc&\"\\b.exe",
        "C:\\a\\*.exe",
        "C:\\a\\?.exe",
        "C:\\a<b\\c.exe",
        "C:\\a>b\\c.exe",
        "C:\\a|b\\c.exe",
        "C:\\a\r\ndel C:\\x\\b.exe",
        "C:\\a\nb.exe",
        std::string("C:\\a\0b.exe", 10),
    };
    for (const std::string& path : hostile) {
        EXPECT_FALSE(IsBatchSafePath(path)) << testing::PrintToString(path);
        EXPECT_FALSE(Build(SelfDeleteForm::Short, path, kScript)) << testing::PrintToString(path);
        EXPECT_FALSE(Build(SelfDeleteForm::Short, kExe, path)) << testing::PrintToString(path);
    }
}

TEST(SelfDeleteScript, DoubleByteTextPassesUnchanged)
{
    // GBK "登录器", and "漒" (0x9D 0x5C) whose trail byte has the backslash's value.
    const std::string path = "C:\\\xB5\xC7\xC2\xBC\xC6\xF7\\\x9D\x5C.exe";
    auto text = Build(SelfDeleteForm::Short, path, kScript);
    ASSERT_TRUE(text);
    EXPECT_EQ(Lines(*text)[3], "del \"" + path + "\"");
}

TEST(SelfDeleteScript, PathBytesTheScriptCanRead)
{
    struct Case {
        const char* path;
        bool lost;
        bool consoleReadsAnsi;
        bool readable;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\x\\a.exe", false, false, true},
        {"C:\\x\\a.exe", true, true, false},         // a character became "?" or a best fit
        {"C:\\\xB5\xC7\\a.exe", false, true, true},  // the console reads the same code page
        {"C:\\\xB5\xC7\\a.exe", false, false, false},
        {"C:\\a\"b\\a.exe", false, true, false},
        {"", false, true, false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(IsScriptReadablePath(c.path, c.lost, c.consoleReadsAnsi), c.readable)
            << c.path << " lost=" << c.lost << " ansi=" << c.consoleReadsAnsi;
}

TEST(SelfDeleteScript, EnvironmentTurnsOffTheCurrentFolderLookup)
{
    using namespace std::string_literals;
    struct Case {
        std::wstring parent;
        std::wstring expected;
    } cases[] = {
        {L"PATH=C:\\Windows\\system32\0=C:=C:\\x\0\0"s,
         L"PATH=C:\\Windows\\system32\0=C:=C:\\x\0NoDefaultCurrentDirectoryInExePath=1\0\0"s},
        // A value of the parent's, in any case, gives way.
        {L"A=1\0nodefaultcurrentdirectoryinexepath=0\0B=2\0\0"s,
         L"A=1\0B=2\0NoDefaultCurrentDirectoryInExePath=1\0\0"s},
        {L"\0"s, L"NoDefaultCurrentDirectoryInExePath=1\0\0"s},
        {L""s, L"NoDefaultCurrentDirectoryInExePath=1\0\0"s},
        // A block without its final NUL ends where it ends.
        {L"A=1"s, L"A=1\0NoDefaultCurrentDirectoryInExePath=1\0\0"s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptEnvironment(c.parent), c.expected);
}
