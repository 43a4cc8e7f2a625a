/*
 * Checks how a hall name becomes a configuration address, a folder and a program path, and which
 * names may be used for that. The path functions join their parts, so IsPlainHallName has to be
 * asked before a name reaches them. It also covers the reserved names that IsReservedFileName
 * knows.
 */
#include "gamewnd/HallDownloadRules.h"

#include <gtest/gtest.h>

TEST(HallDownload, PathsOfTheHallAbc)
{
    EXPECT_EQ(HallConfigAddress(L"update.kavrin.example.com", L"Abc"),
              L"http://update.kavrin.example.com/update/ConfigAbc.htm");
    // A host containing the launcher's name stays that host.
    EXPECT_EQ(HallConfigAddress(L"Kavrin.example.com:8080", L"Abc"),
              L"http://Kavrin.example.com:8080/update/ConfigAbc.htm");
    EXPECT_EQ(HallFolderPath(L"C:\\ProgramData\\Morvane\\GameLogin"), L"C:\\ProgramData\\Morvane\\GameLogin\\Halls");
    EXPECT_EQ(HallDownloadPath(L"C:\\ProgramData\\Morvane\\GameLogin\\Halls", L"Abc"),
              L"C:\\ProgramData\\Morvane\\GameLogin\\Halls\\Abc.exe");
}

TEST(HallDownload, OnlyPlainNamesBecomePaths)
{
    for (const wchar_t* good : {L"Abc", L"Demo_2", L"ombrel-hall", L"A"})
        EXPECT_TRUE(IsPlainHallName(good)) << testing::PrintToString(std::wstring(good));
    // One character above the limit, with nothing else wrong, so the length alone causes the
    // refusal.
    const std::wstring tooLong(kHallNameMaxChars + 1, L'a');
    for (const std::wstring& bad :
         {std::wstring(), std::wstring(L"..\\..\\Windows\\evil"), std::wstring(L"a\\b"), std::wstring(L"C:x"),
          std::wstring(L"a.b"), std::wstring(L"a b"), std::wstring(L"大厅"), tooLong})
        EXPECT_FALSE(IsPlainHallName(bad)) << testing::PrintToString(bad);
}

TEST(HallDownload, DeviceNamesAndTheLaunchersOwnNamesAreRefused)
{
    // Windows reserves the device names in either letter case, and superscript digits count as
    // port numbers. The launcher's own program names are refused as well, because a hall is stored
    // as an .exe under its name.
    for (const wchar_t* reserved :
         {L"CON", L"con", L"Nul", L"PRN", L"AUX", L"COM1", L"com9", L"LPT1", L"COM0", L"COM\u00B9", L"LPT\u00B2",
          L"com\u00B3", L"Statistic", L"statistic", L"Kavrin", L"KAVRIN", L"NewKavrin", L"OldKavrin", L"PopWnd"}) {
        EXPECT_TRUE(IsReservedFileName(reserved)) << testing::PrintToString(std::wstring(reserved));
        EXPECT_FALSE(IsPlainHallName(reserved)) << testing::PrintToString(std::wstring(reserved));
    }
    // The match covers the whole name: "COM10" and "Kavrin2" merely begin with a reserved one and
    // stay usable.
    for (const wchar_t* free : {L"COM10", L"COM", L"LPTX", L"Console", L"Statistics", L"Kavrin2", L"NULL"})
        EXPECT_FALSE(IsReservedFileName(free)) << testing::PrintToString(std::wstring(free));
}
