/*
 * Exercises the update helpers against the real temp folder and the launcher's registry key. The
 * throttle test passes its state from step to step through two registry values, so the order of
 * writes decides each expected answer, and it deletes both values at the start and again at the
 * end.
 */
#include "store/LauncherKey.h"
#include "store/StorePathsRules.h"
#include "update/UpdateCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring TempFile(const wchar_t* pszName, const std::string& content)
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + pszName;
    // Share mode 0 bars a second open while this handle lives, so the hash can read the file only
    // after the owner has closed it on return.
    COwnedFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    return path;
}

void DeleteLauncherValue(const wchar_t* pszName)
{
    COwnedRegKey key = OpenLauncherKey(KEY_WRITE);
    ::RegDeleteValueW(key.Get(), pszName);
}

}  // namespace

TEST(UpdateCheck, FileMd5ThroughCng)
{
    EXPECT_EQ(FileMd5Hex(TempFile(L"md5-empty.bin", "").c_str()), L"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(FileMd5Hex(TempFile(L"md5-abc.bin", "abc").c_str()), L"900150983cd24fb0d6963f7d28e17f72");
    // Longer than one read block, and not a multiple of it.
    EXPECT_EQ(FileMd5Hex(TempFile(L"md5-long.bin", std::string(2500, 'a')).c_str()).size(), 32u);
    // A file that cannot be opened yields an empty string, not the digest of empty content.
    EXPECT_EQ(FileMd5Hex(L"C:\\no\\such\\file.exe"), L"");
    const std::wstring key = MakeVersionKey();
    ASSERT_EQ(key.size(), 32u);
    // Of 32 characters, substr(28) takes the last four; the size is asserted first because substr
    // throws past the end.
    EXPECT_EQ(key.substr(28), L"3001");
}

TEST(UpdateCheck, ThrottleFollowsUpdTimeAndDisableDays)
{
    DeleteLauncherValue(kUpdTimeValue);
    DeleteLauncherValue(kDisableDaysValue);
    EXPECT_TRUE(UpdateThrottle());
    ASSERT_TRUE(WriteUpdateTime());
    SYSTEMTIME stored = {};
    ASSERT_TRUE(ReadLauncherBinary(kUpdTimeValue, &stored, sizeof(stored)));
    SYSTEMTIME now = {};
    ::GetSystemTime(&now);
    EXPECT_EQ(stored.wYear, now.wYear);
    EXPECT_EQ(stored.wDay, now.wDay);
    EXPECT_FALSE(UpdateThrottle()) << "updated today (UTC)";

    // Yesterday's update, and today's weekday disabled.
    SYSTEMTIME yesterday = {2000, 1, 6, 1, 12, 0, 0, 0};
    ASSERT_TRUE(WriteLauncherBinary(kUpdTimeValue, &yesterday, sizeof(yesterday)));
    EXPECT_TRUE(UpdateThrottle());
    // On a Wednesday (3) this holds 4, 3, 5, 0: today sits second, so looking at the first byte
    // alone would miss it.
    const BYTE today[4] = {static_cast<BYTE>((now.wDayOfWeek + 1) % 7), static_cast<BYTE>(now.wDayOfWeek),
                           static_cast<BYTE>((now.wDayOfWeek + 2) % 7), 0};
    ASSERT_TRUE(WriteLauncherBinary(kDisableDaysValue, today, sizeof(today)));
    EXPECT_FALSE(UpdateThrottle());
    DeleteLauncherValue(kUpdTimeValue);
    DeleteLauncherValue(kDisableDaysValue);
}
