/*
 * Fixes which windows a broadcast reaches and how many of them are kept. IsLauncherMainWindow is
 * tested as a plain function of class name and title. CBroadcastTargets takes windows one by one
 * through Offer, whose result tells the caller whether to go on, and the kept handles are then
 * read back with Windows and IsFull.
 */
#include "protocol/HotkeyBroadcastRules.h"

#include <gtest/gtest.h>

// Every false row spoils either the class or the title, not both, so neither half of the test can
// be dropped unnoticed.
TEST(IsLauncherMainWindow, ClassAndTextMustBothMatchExactly)
{
    struct Case {
        const wchar_t* className;
        const wchar_t* text;
        bool expected;
    } cases[] = {
        {L"#32770", L"Morvane - Tessaly", true},   {L"#32770", L"morvane - tessaly", false},
        {L"#32770", L"MORVANE - TESSALY", false},  {L"#32770", L"Morvane - Tessaly ", false},
        {L"#32770", L" Morvane - Tessaly", false}, {L"#32770", L"Morvane - Tessal", false},
        {L"#32770", L"Morvane-Tessaly", false},    {L"#32770", L"", false},
        {L"#32771", L"Morvane - Tessaly", false},  {L"#3277", L"Morvane - Tessaly", false},
        {L"#327700", L"Morvane - Tessaly", false}, {L"Dialog", L"Morvane - Tessaly", false},
        {L"", L"Morvane - Tessaly", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLauncherMainWindow(c.className, c.text), c.expected)
            << testing::PrintToString(std::wstring(c.className)) << " " << testing::PrintToString(std::wstring(c.text));
}

TEST(BroadcastTargets, KeepsTheFirstTenMatchesInTheOrderOffered)
{
    CBroadcastTargets targets;
    std::vector<std::uintptr_t> expected;
    std::uintptr_t window = 100;
    bool wantsMore = true;
    // Twelve matches, with other windows before, between and after them.
    targets.Offer(window++, L"#32770", L"设置");
    // The matches are windows 101, 103 and so on up to 123; those from 101 to 119 are expected to
    // be kept.
    for (int i = 0; i < 12; ++i) {
        if (i < 10)
            expected.push_back(window);
        wantsMore = targets.Offer(window++, L"#32770", L"Morvane - Tessaly");
        // The tenth match (i = 9) is still stored, yet already returns false because it fills the
        // list.
        EXPECT_EQ(wantsMore, i < 9) << "after match " << i;
        targets.Offer(window++, L"KavrinTestOwner", L"Morvane - Tessaly");
    }
    EXPECT_EQ(targets.Windows(), expected);
    EXPECT_TRUE(targets.IsFull());
}

TEST(BroadcastTargets, FewerMatchesAreAllKept)
{
    CBroadcastTargets targets;
    EXPECT_TRUE(targets.Offer(7, L"#32770", L"morvane - tessaly"));
    EXPECT_TRUE(targets.Offer(8, L"#32770", L"Morvane - Tessaly"));
    EXPECT_TRUE(targets.Offer(9, L"Button", L"Morvane - Tessaly"));
    EXPECT_TRUE(targets.Offer(3, L"#32770", L"Morvane - Tessaly"));
    // Order of offering decides, not the handle value, so 8 comes before 3.
    EXPECT_EQ(targets.Windows(), (std::vector<std::uintptr_t>{8, 3}));
    EXPECT_FALSE(targets.IsFull());
}
