/*
 * Checks the file count and the batch file writer against real files in a CTestFolder. Counts are
 * compared with trees built by hand, and written text is read back byte for byte. The two
 * functions signal trouble differently: CountFiles still gives a number, while WriteBatchFile
 * returns -1 and leaves the reason in GetLastError.
 */
#include "setup/UninstallFiles.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

TEST(CountFiles, CountsFilesThroughEverySubfolder)
{
    CTestFolder root(L"count");
    ASSERT_TRUE(WriteTestFile(root / L"a.exe"));
    ASSERT_TRUE(WriteTestFile(root / L"Statistic.ini"));
    ASSERT_TRUE(::CreateDirectoryW((root / L"sub").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((root / L"sub\\deeper").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((root / L"empty").c_str(), nullptr));
    ASSERT_TRUE(WriteTestFile(root / L"sub\\b.txt"));
    ASSERT_TRUE(WriteTestFile(root / L"sub\\deeper\\c.txt"));
    ASSERT_TRUE(WriteTestFile(root / L"sub\\deeper\\d.txt"));
    // Two files at the top, one in sub and two in deeper make 5; the three folders themselves add
    // nothing.
    EXPECT_EQ(CountFiles(root.Path().c_str()), 5);
    EXPECT_EQ(CountFiles((root.Path() + L"\\").c_str()), 5);
    EXPECT_EQ(CountFiles((root / L"sub").c_str()), 3);
    EXPECT_EQ(CountFiles((root / L"empty").c_str()), 0);
}

TEST(CountFiles, AbsentNameGivesZeroAndAnUnlistableFolderOne)
{
    CTestFolder root(L"count-edge");
    EXPECT_EQ(CountFiles(nullptr), 0);
    EXPECT_EQ(CountFiles(L""), 0);
    // A named folder that cannot be listed counts as 1, so a result of 1 does not prove that a
    // file is there.
    EXPECT_EQ(CountFiles((root / L"missing").c_str()), 1);
}

TEST(WriteBatchFile, WritesExactlyTheTextReplacingAnEarlierFile)
{
    CTestFolder root(L"batch");
    const std::wstring path = root / L"DelAB12.tmp.bat";
    // The planted text and the new one are both 14 bytes long, so only the later empty write shows
    // that old content is cut off.
    ASSERT_TRUE(WriteTestFile(path, "echo planted\r\n"));
    const std::string text = "cd\\\r\n:delexe\r\n";
    EXPECT_EQ(WriteBatchFile(path.c_str(), text), static_cast<int>(text.size()));
    EXPECT_EQ(ReadTestFile(path), text);
    // 0 is success for an empty text; only -1 means failure.
    EXPECT_EQ(WriteBatchFile(path.c_str(), ""), 0);
    EXPECT_EQ(ReadTestFile(path), "");
}

TEST(WriteBatchFile, FailureKeepsTheFailingCallsError)
{
    CTestFolder root(L"batch-fail");
    ::SetLastError(0);
    // The error was cleared first, so a code left by the folder setup cannot pass for this one.
    // The parent folder is missing, and the error of that failed open must survive the function's
    // return.
    EXPECT_EQ(WriteBatchFile((root / L"missing\\x.bat").c_str(), "x"), -1);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}
