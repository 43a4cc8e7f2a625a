/*
 * Runs ExchangeExecutables against real files and judges it by which content ends up under which
 * name. The fixture gives a test its own folder with a launcher and a replacement whose texts
 * differ, so a move shows up when the files are read back. The tests cover a complete exchange, a
 * failure after the launcher was moved aside, and a launcher that cannot be moved at all. File
 * handles a test holds are released before the read back, because a failed open reads as a missing
 * file.
 */
#include "framework/Handles.h"
#include "update/Signature.h"
#include "update/UpdateSwap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SwapFolder : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps test processes that run at the same time out of each other's files.
        m_folder = std::wstring(temp) + L"kavrin-swap-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        ::CreateDirectoryW(m_folder.c_str(), nullptr);
        m_exe = m_folder + L"Kavrin.exe";
        m_new = m_folder + L"NewKavrin.exe";
        // Not created here: a test that needs an earlier old launcher writes it, and
        // LockedLauncherIsLeftAlone relies on its absence.
        m_old = m_folder + L"OldKavrin.exe";
        Write(m_exe, "old launcher");
        Write(m_new, "new launcher");
    }
    void TearDown() override
    {
        // RemoveDirectoryW takes an empty folder, so the files go first; deleting a name that no
        // longer exists merely fails.
        for (const std::wstring& path : {m_exe, m_new, m_old})
            ::DeleteFileW(path.c_str());
        ::RemoveDirectoryW(m_folder.c_str());
    }

    static void Write(const std::wstring& path, const std::string& content)
    {
        COwnedFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    }
    static std::string Read(const std::wstring& path)
    {
        COwnedFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
        if (!file)
            return "<missing>";
        char buffer[64] = {};
        // Reads at most 63 bytes, enough for the short texts used here; the string takes its
        // length from the count read.
        DWORD read = 0;
        ::ReadFile(file.Get(), buffer, sizeof(buffer) - 1, &read, nullptr);
        return std::string(buffer, read);
    }

    std::wstring m_folder, m_exe, m_new, m_old;
};

}  // namespace

TEST_F(SwapFolder, ExchangeReplacesAnEarlierOldExecutable)
{
    Write(m_old, "from an earlier update");
    COwnedFile verified = OpenForVerification(m_new.c_str());
    ASSERT_TRUE(verified);
    EXPECT_EQ(ExchangeExecutables(verified.Get(), m_new.c_str(), m_exe.c_str(), m_old.c_str()), SwapResult::Swapped);
    verified.Reset();
    EXPECT_EQ(Read(m_exe), "new launcher");
    EXPECT_EQ(Read(m_old), "old launcher");
    EXPECT_EQ(Read(m_new), "<missing>");
}

TEST_F(SwapFolder, FailingSecondMoveBringsTheOldExecutableBack)
{
    // Wine renames through a handle without delete access too; a handle that is no file fails the
    // move into place for real, after the running executable has been moved aside.
    COwnedHandle notAFile(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_EQ(ExchangeExecutables(notAFile.Get(), m_new.c_str(), m_exe.c_str(), m_old.c_str()), SwapResult::MoveFailed);
    EXPECT_EQ(Read(m_exe), "old launcher");
    EXPECT_EQ(Read(m_new), "new launcher");
}

TEST_F(SwapFolder, LockedLauncherIsLeftAlone)
{
    // Open without delete sharing: the running executable cannot be moved aside.
    COwnedFile lock(::CreateFileW(m_exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    COwnedFile verified = OpenForVerification(m_new.c_str());
    EXPECT_EQ(ExchangeExecutables(verified.Get(), m_new.c_str(), m_exe.c_str(), m_old.c_str()), SwapResult::MoveFailed);
    lock.Reset();
    verified.Reset();
    EXPECT_EQ(Read(m_exe), "old launcher");
    EXPECT_EQ(Read(m_old), "<missing>");
}
