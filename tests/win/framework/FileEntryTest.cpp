// Deleting and making files anew where the player may have planted links beforehand.
#include "framework/FileEntry.h"

#include "TestTree.h"

#include <gtest/gtest.h>

namespace {

// Works with two separate trees: the links in m_tree lead into m_outside, so a deletion or write
// that follows a link shows up as a change there.
class FileEntry : public testing::Test {
protected:
    void SetUp() override
    {
        // The targets are made first, because PlantLink waits until the link can be seen, which
        // needs an existing target.
        m_outside.MakeFolder(L"folder");
        m_outside.MakeFile(L"precious.txt", "precious");
        m_tree.MakeFile(L"plain.txt", "old");
        m_tree.MakeFolder(L"folder");
        ASSERT_TRUE(m_tree.PlantLink(L"filelink", m_outside.Path(L"precious.txt")));
        ASSERT_TRUE(m_tree.PlantLink(L"dirlink", m_outside.Path(L"folder")));
    }

    // Covers both kinds of damage: a changed or deleted file, and a new file made through the
    // folder link.
    void ExpectOutsideUntouched()
    {
        EXPECT_EQ(ReadAll(m_outside.Path(L"precious.txt")), "precious");
        EXPECT_FALSE(Exists(m_outside.Path(L"folder\\made.txt")));
    }

    // Members are destroyed in reverse order, so the tree with the links goes before the tree they
    // lead to.
    CTestTree m_outside{L"kavrin-entry-outside"};
    CTestTree m_tree{L"kavrin-entry"};
};

TEST_F(FileEntry, DeleteRemovesOnlyTheEntryItself)
{
    // bResult is the expected return value, bGone whether the path is absent afterwards. A file
    // that was absent from the start counts as success.
    const struct {
        const wchar_t* name;
        bool bResult;
        bool bGone;
    } cases[] = {
        {L"plain.txt", true, true},
        {L"absent.txt", true, true},
        // Under Wine a symbolic link cannot be opened as itself: it stays, and so does its target.
        {L"filelink", false, false},
        {L"folder", false, false},
        {L"dirlink\\precious.txt", true, true},  // absent in the folder the link leads to
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(DeleteFileItself(m_tree.Path(c.name).c_str()), c.bResult);
        EXPECT_EQ(!Exists(m_tree.Path(c.name)), c.bGone);
    }
    ExpectOutsideUntouched();
    // No name at all is a failure, unlike the name of an absent file.
    EXPECT_FALSE(DeleteFileItself(nullptr));
    EXPECT_FALSE(DeleteFileItself(L""));
}

TEST_F(FileEntry, MadeAnewReplacesAFileButNeverWritesThroughALink)
{
    {
        // Opened with share mode 0, so the handle has to be closed at the end of this block before
        // ReadAll can open the file.
        COwnedFile file = CreateFileAnew(m_tree.Path(L"plain.txt").c_str(), GENERIC_WRITE, 0, nullptr);
        ASSERT_TRUE(file);
        DWORD written = 0;
        ::WriteFile(file.Get(), "new", 3, &written, nullptr);
    }
    EXPECT_EQ(ReadAll(m_tree.Path(L"plain.txt")), "new");
    EXPECT_TRUE(CreateFileAnew(m_tree.Path(L"fresh.txt").c_str(), GENERIC_WRITE, 0, nullptr));
    EXPECT_TRUE(Exists(m_tree.Path(L"fresh.txt")));

    // The first name would overwrite an existing file outside the tree, the second would create a
    // new one there; both must be refused.
    for (const wchar_t* name : {L"filelink", L"dirlink\\made.txt"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        ::SetLastError(0);
        EXPECT_FALSE(CreateFileAnew(m_tree.Path(name).c_str(), GENERIC_WRITE, 0, nullptr));
        // The error was set to 0 before the call, so the failed call must have set it. The empty
        // temporary owner is already destroyed here, so its cleanup must not have reset the error.
        EXPECT_NE(::GetLastError(), 0u);
    }
    ExpectOutsideUntouched();
}

}  // namespace
