/*
 * Makes real .lnk files and reads them back with ReadLink, so the checks are on what was stored
 * and not just on return values. Each test builds its own CTestFolder for targets and links, while
 * the start menu and desktop calls act on the shell's own folders. The start menu tests therefore
 * use link names of their own, and the one that succeeds deletes its link again. Failure is
 * reported as false throughout, for empty names as well as for missing targets.
 */
#include "setup/Shortcut.h"

#include "store/StorePathsRules.h"
#include "store/StorePaths.h"
#include "LinkReader.h"
#include "TestFolder.h"
#include "framework/ComOwners.h"

#include <gtest/gtest.h>

class ShortcutTest : public testing::Test {
protected:
    // Built before the test body and destroyed after the body's locals are gone, so the shell link
    // calls made in between fall inside its lifetime.
    CComScope m_com;
};

TEST_F(ShortcutTest, LinkReadsBackWithIconArgumentsAndDescription)
{
    CTestFolder root(L"link");
    // The space and the Chinese characters check that the path is stored whole, neither cut at the
    // space nor passed through a narrow code page.
    const std::wstring target = root / L"登录器 1.exe";
    ASSERT_TRUE(WriteTestFile(target));
    const std::wstring linkPath = root / L"MorvaneTessaly极速登录器.lnk";
    ASSERT_TRUE(CreateShortcut(linkPath.c_str(), target.c_str(), LauncherName, L"/KavrinD"));
    LinkFields fields;
    ASSERT_TRUE(ReadLink(linkPath, fields));
    EXPECT_EQ(fields.target, target);
    EXPECT_EQ(fields.arguments, L"/KavrinD");
    EXPECT_EQ(fields.description, LauncherName);
    // The icon comes from the target itself, index 0 being its first icon; no separate icon file
    // is named.
    EXPECT_EQ(fields.iconPath, target);
    EXPECT_EQ(fields.iconIndex, 0);
    EXPECT_EQ(fields.workingDirectory, L"");
}

TEST_F(ShortcutTest, NoDescriptionUnlessOneIsGiven)
{
    CTestFolder root(L"link-nodesc");
    const std::wstring target = root / L"Kavrin.exe";
    ASSERT_TRUE(WriteTestFile(target));
    // The cast gives both list elements one type; a bare nullptr beside L"" would not deduce. Both
    // rounds use the same link path, so the second also replaces an existing link.
    for (const wchar_t* description : {static_cast<const wchar_t*>(nullptr), L""}) {
        const std::wstring linkPath = root / L"u.lnk";
        ASSERT_TRUE(CreateShortcut(linkPath.c_str(), target.c_str(), description, L"/uninst"));
        LinkFields fields;
        ASSERT_TRUE(ReadLink(linkPath, fields));
        EXPECT_EQ(fields.description, L"");
        EXPECT_EQ(fields.arguments, L"/uninst");
    }
    EXPECT_FALSE(CreateShortcut(L"", target.c_str(), nullptr, L""));
    EXPECT_FALSE(CreateShortcut(nullptr, target.c_str(), nullptr, L""));
}

// The prefix's common start menu: the folder is made, the link deleted again.
TEST_F(ShortcutTest, StartMenuLinkMadeAndDeleted)
{
    CTestFolder root(L"link-startmenu");
    const std::wstring target = root / L"Kavrin.exe";
    ASSERT_TRUE(WriteTestFile(target));
    const wchar_t name[] = L"卸载 Kavrin win test";
    PathText folder, linkPath;
    ASSERT_TRUE(StartMenuFolder(folder));
    ASSERT_TRUE(StartMenuShortcutPath(name, linkPath));
    // Taken before the link is made, because creating the link may create the folder too.
    const bool bFolderExisted = Exists(folder);

    ASSERT_TRUE(CreateStartMenuShortcut(name, target.c_str(), L"/uninst"));
    LinkFields fields;
    ASSERT_TRUE(ReadLink(linkPath, fields));
    EXPECT_EQ(fields.target, target);
    EXPECT_EQ(fields.arguments, L"/uninst");
    EXPECT_EQ(fields.description, L"");

    EXPECT_TRUE(DeleteStartMenuShortcut(name));
    EXPECT_FALSE(Exists(linkPath));
    // The link is already gone, so a second deletion reports false.
    EXPECT_FALSE(DeleteStartMenuShortcut(name));
    // A folder that was there before is left in place. RemoveDirectoryW also refuses a folder that
    // still holds anything.
    if (!bFolderExisted)
        ::RemoveDirectoryW(folder);
}

TEST_F(ShortcutTest, NoLinkToAMissingTarget)
{
    CTestFolder root(L"link-missing");
    const std::wstring target = root / L"missing.exe";
    const wchar_t name[] = L"Kavrin win test missing";
    EXPECT_FALSE(CreateStartMenuShortcut(name, target.c_str(), L"/KavrinD"));
    EXPECT_FALSE(CreateStartMenuShortcut(L"", (root / L"x").c_str(), L"/KavrinD"));
    EXPECT_FALSE(CreateDesktopShortcut(target.c_str()));
    EXPECT_FALSE(CreateDesktopShortcut(L""));
    PathText linkPath;
    // The path can be worked out although no link exists; the refused creation must have left
    // nothing there.
    ASSERT_TRUE(StartMenuShortcutPath(name, linkPath));
    EXPECT_FALSE(Exists(linkPath));
    EXPECT_FALSE(DeleteDesktopShortcut(L""));
}
