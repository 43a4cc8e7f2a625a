#include "gamewnd/HallDownloadRules.h"

#include <gtest/gtest.h>

TEST(HallDownload, PathsOfTheHallAbc)
{
    EXPECT_EQ(HallConfigAddress(L"update.kavrin.example.com", L"Abc"),
              L"http://update.kavrin.example.com/update/ConfigAbc.htm");
    // A host containing the launcher's name stays that host.
    EXPECT_EQ(HallConfigAddress(L"Kavrin.example.com:8080", L"Abc"),
              L"http://Kavrin.example.com:8080/update/ConfigAbc.htm");
    EXPECT_EQ(HallConfigFileName(L"Abc"), L"Abc.ini");
    EXPECT_EQ(HallDownloadPath(L"C:\\users\\x\\Temp\\", L"Abc"), L"C:\\users\\x\\Temp\\Abc.exe");
}

TEST(HallDownload, OnlyPlainNamesBecomePaths)
{
    for (const wchar_t* good : {L"Abc", L"Demo_2", L"ombrel-hall", L"A"})
        EXPECT_TRUE(IsPlainHallName(good)) << testing::PrintToString(std::wstring(good));
    const std::wstring tooLong(kHallNameMaxChars + 1, L'a');
    for (const std::wstring& bad :
         {std::wstring(), std::wstring(L"..\\..\\Windows\\evil"), std::wstring(L"a\\b"), std::wstring(L"C:x"),
          std::wstring(L"a.b"), std::wstring(L"a b"), std::wstring(L"大厅"), tooLong})
        EXPECT_FALSE(IsPlainHallName(bad)) << testing::PrintToString(bad);
}
