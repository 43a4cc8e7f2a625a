/*
 * Builds small folder trees on disk, deletes them with DeleteFolderTree and checks both what is
 * gone and what must remain. The plain tests cover attributes, spelling of the path, files in use
 * and unusable paths. The PlantedLinks fixture keeps two trees, one to delete and one outside it
 * that links lead to; each of its tests plants links, runs the deletion and then has
 * ExpectOutsideUntouched compare the outside tree with what SetUp made.
 */
#include "framework/FolderTree.h"

#include "TestTree.h"

#include <gtest/gtest.h>

namespace {

TEST(DeleteFolderTree, RemovesEverythingIncludingReadOnlyFiles)
{
    CTestTree tree(L"kavrin-tree-plain");
    tree.MakeFolder(L"a");
    tree.MakeFolder(L"a\\b");
    tree.MakeFolder(L"a\\b\\empty");
    tree.MakeFile(L"top.txt");
    tree.MakeFile(L"a\\b\\ro.sol", "x", FILE_ATTRIBUTE_READONLY);
    tree.MakeFile(L"a\\hidden.sol", "x", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    tree.MakeFile(L"a\\中文.sol");
    // Makes sure the tree was really built; otherwise its absence at the end would prove nothing.
    ASSERT_TRUE(Exists(tree.Path(L"a\\b\\ro.sol")));

    ::SetLastError(0);
    EXPECT_TRUE(DeleteFolderTree(tree.Root().c_str()));
    EXPECT_FALSE(Exists(tree.Root()));
}

TEST(DeleteFolderTree, TrailingBackslashAndCaseOfThePathDoNotMatter)
{
    CTestTree tree(L"kavrin-tree-case");
    tree.MakeFile(L"f.txt");
    std::wstring path = tree.Root();
    // The path names the same folder to Windows, but a comparison of path strings inside the
    // deletion has to ignore case to accept it.
    for (wchar_t& c : path)
        c = static_cast<wchar_t>(::towupper(c));
    EXPECT_TRUE(DeleteFolderTree((path + L"\\").c_str()));
    EXPECT_FALSE(Exists(tree.Root()));
}

TEST(DeleteFolderTree, FileInUseStaysWithItsFoldersTheRestGoes)
{
    CTestTree tree(L"kavrin-tree-busy");
    tree.MakeFolder(L"index");
    tree.MakeFolder(L"other");
    tree.MakeFile(L"index\\index.dat");
    tree.MakeFile(L"index\\loose.dat");
    tree.MakeFile(L"other\\x.dat");
    // The handle does not share delete access, so index.dat cannot be deleted while it is open.
    HANDLE hBusy = ::CreateFileW(tree.Path(L"index\\index.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hBusy, INVALID_HANDLE_VALUE);

    ::SetLastError(0);
    // One failure must not stop the walk: the result is false, yet loose.dat beside the busy file
    // and the whole other folder are gone.
    EXPECT_FALSE(DeleteFolderTree(tree.Root().c_str()));
    // The last error was set to 0 just before, so a value other than 0 was left by the call.
    EXPECT_NE(::GetLastError(), 0u);
    EXPECT_TRUE(Exists(tree.Path(L"index\\index.dat")));
    EXPECT_FALSE(Exists(tree.Path(L"index\\loose.dat")));
    EXPECT_FALSE(Exists(tree.Path(L"other")));
    ::CloseHandle(hBusy);

    // With the handle closed, a second call finishes what the first had to leave.
    EXPECT_TRUE(DeleteFolderTree(tree.Root().c_str()));
    EXPECT_FALSE(Exists(tree.Root()));
}

TEST(DeleteFolderTree, BadPaths)
{
    ::SetLastError(0);
    EXPECT_FALSE(DeleteFolderTree(nullptr));
    EXPECT_NE(::GetLastError(), 0u);
    EXPECT_FALSE(DeleteFolderTree(L""));
    EXPECT_FALSE(DeleteFolderTree(L"C:\\no such folder\\kavrin"));
    CTestTree tree(L"kavrin-tree-file");
    tree.MakeFile(L"plain.txt");
    EXPECT_FALSE(DeleteFolderTree(tree.Path(L"plain.txt").c_str())) << "a file is no folder";
    EXPECT_TRUE(Exists(tree.Path(L"plain.txt")));
}

// A user can plant links in the folders an elevated launcher clears; none may lead the deletion
// to what lies outside, wherever it sits and whatever it points at.
class PlantedLinks : public testing::Test {
protected:
    void SetUp() override
    {
        m_outside.MakeFolder(L"folder");
        m_outside.MakeFolder(L"empty");
        m_outside.MakeFile(L"folder\\precious.txt", "precious");
        m_outside.MakeFile(L"precious.txt", "precious");
        // Deletion that clears the read-only attribute by path could change this file through a
        // link, which ExpectOutsideUntouched looks for.
        m_outside.MakeFile(L"readonly.txt", "precious", FILE_ATTRIBUTE_READONLY);
    }

    void ExpectOutsideUntouched()
    {
        EXPECT_EQ(ReadAll(m_outside.Path(L"folder\\precious.txt")), "precious");
        EXPECT_EQ(ReadAll(m_outside.Path(L"precious.txt")), "precious");
        EXPECT_EQ(ReadAll(m_outside.Path(L"readonly.txt")), "precious");
        EXPECT_TRUE(::GetFileAttributesW(m_outside.Path(L"readonly.txt").c_str()) & FILE_ATTRIBUTE_READONLY)
            << "a link's target keeps its attributes";
        EXPECT_TRUE(Exists(m_outside.Path(L"empty")));
    }

    CTestTree m_outside{L"kavrin-tree-outside"};
    CTestTree m_tree{L"kavrin-tree-linked"};
};

TEST_F(PlantedLinks, LinksAnywhereInTheTree)
{
    m_tree.MakeFolder(L"a");
    m_tree.MakeFolder(L"a\\b");
    m_tree.MakeFile(L"a\\b\\cache.sol");
    m_tree.MakeFile(L"a\\normal.sol");
    ASSERT_TRUE(m_tree.PlantLink(L"dirlink", m_outside.Path(L"folder")));
    ASSERT_TRUE(m_tree.PlantLink(L"a\\emptylink", m_outside.Path(L"empty")));
    ASSERT_TRUE(m_tree.PlantLink(L"a\\b\\filelink", m_outside.Path(L"precious.txt")));
    ASSERT_TRUE(m_tree.PlantLink(L"a\\b\\rolink", m_outside.Path(L"readonly.txt")));
    // This link leads to the root of the outside tree, so following it would reach every file
    // there at once.
    ASSERT_TRUE(m_tree.PlantLink(L"a\\b\\parentlink", m_outside.Root()));

    // The result is not checked, as the test leaves open whether the links themselves can be
    // removed; what counts is the outside tree and the ordinary files.
    DeleteFolderTree(m_tree.Root().c_str());
    ExpectOutsideUntouched();
    // What is no link went.
    EXPECT_FALSE(Exists(m_tree.Path(L"a\\b\\cache.sol")));
    EXPECT_FALSE(Exists(m_tree.Path(L"a\\normal.sol")));
}

TEST_F(PlantedLinks, TheFolderItselfIsALink)
{
    ASSERT_TRUE(m_tree.PlantLink(L"shared", m_outside.Root()));
    ::SetLastError(0);
    EXPECT_FALSE(DeleteFolderTree(m_tree.Path(L"shared").c_str()));
    ExpectOutsideUntouched();
    // An empty target is a case of its own: nothing in it would hinder a folder removal that went
    // through the link.
    ASSERT_TRUE(m_tree.PlantLink(L"emptyshared", m_outside.Path(L"empty")));
    DeleteFolderTree(m_tree.Path(L"emptyshared").c_str());
    ExpectOutsideUntouched();
}

TEST_F(PlantedLinks, AFolderOnTheWayIsALink)
{
    ASSERT_TRUE(m_tree.PlantLink(L"via", m_outside.Root()));
    // The last part of this path is a real folder and only "via" before it is a link, so looking
    // at the final folder alone would not reveal that the path leads outside.
    DeleteFolderTree(m_tree.Path(L"via\\folder").c_str());
    ExpectOutsideUntouched();
}

}  // namespace
