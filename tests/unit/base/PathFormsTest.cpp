#include "base/PathForms.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtendedLengthPath, FormsOfFullPaths)
{
    EXPECT_EQ(ExtendedLengthPath(L"C:\\users\\a\\x"), L"\\\\?\\C:\\users\\a\\x");
    EXPECT_EQ(ExtendedLengthPath(L"c:\\"), L"\\\\?\\c:\\");
    EXPECT_EQ(ExtendedLengthPath(L"\\\\server\\share\\dir"), L"\\\\?\\UNC\\server\\share\\dir");
    EXPECT_EQ(ExtendedLengthPath(L"\\\\?\\C:\\already"), L"\\\\?\\C:\\already");
    // Device paths, relative paths and drive-relative ones such as C:relative have no extended
    // form here; the empty result reports that.
    EXPECT_EQ(ExtendedLengthPath(L"\\\\.\\PhysicalDrive0"), L"");
    EXPECT_EQ(ExtendedLengthPath(L"relative\\dir"), L"");
    EXPECT_EQ(ExtendedLengthPath(L"C:relative"), L"");
    EXPECT_EQ(ExtendedLengthPath(L""), L"");
}

TEST(IsInsideFolder, OnlyStrictlyBelowTheFolder)
{
    const std::wstring profile = L"\\\\?\\C:\\users\\bob";
    const struct {
        const wchar_t* path;
        bool bInside;
    } cases[] = {
        {L"\\\\?\\C:\\users\\bob\\AppData\\Local\\Cache", true},
        {L"\\\\?\\c:\\USERS\\BOB\\Favorites", true},
        {L"\\\\?\\C:\\users\\bob\\x", true},
        {L"\\\\?\\C:\\users\\bob", false},
        {L"\\\\?\\C:\\users\\bob\\", false},
        {L"\\\\?\\C:\\users\\bobby\\Cache", false},
        {L"\\\\?\\C:\\victim", false},
        {L"\\\\?\\C:\\users\\bob\\..\\alice\\Cache", false},
        {L"\\\\?\\C:\\users\\bob\\.\\Cache", false},
        {L"\\\\?\\C:\\users\\bob\\a\\\\b", false},
        {L"\\\\?\\C:\\users\\bob\\a\\", false},
        {L"C:\\users\\bob\\Cache", false},
        {L"\\\\?\\UNC\\srv\\users\\bob\\Cache", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInsideFolder(c.path, profile), c.bInside) << testing::PrintToString(std::wstring(c.path));
    // A trailing backslash on the folder changes nothing, while an empty folder contains no path.
    EXPECT_TRUE(IsInsideFolder(L"\\\\?\\C:\\users\\bob\\x", L"\\\\?\\C:\\users\\bob\\"));
    EXPECT_FALSE(IsInsideFolder(L"\\\\?\\C:\\x", L""));
    // Other letters are not folded: final paths carry each name in its one stored case.
    EXPECT_FALSE(IsInsideFolder(L"\\\\?\\C:\\users\\\u00c9lise\\x", L"\\\\?\\C:\\users\\\u00e9lise"));
}

}  // namespace
