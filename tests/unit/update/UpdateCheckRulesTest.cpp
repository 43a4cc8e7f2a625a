/*
 * Checks the decisions around looking for an update: the key that identifies a version, whether a
 * launch mode and the calendar permit an automatic check, and what happens once an update is due.
 * The functions get dates, weekdays and flags as arguments, so no clock or network is involved and
 * each table row is complete in itself. In the menu and start decisions an update must be both due
 * and verifiable before anything is restarted or taken over.
 */
#include "update/UpdateCheckRules.h"

#include <gtest/gtest.h>

#include <array>

TEST(VersionKey, KeepsTwentyEightDigestDigitsThenTheVersionDigits)
{
    // MD5 of the empty input.
    const std::array<uint8_t, 16> digest = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                            0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
    const std::wstring hex = HexOfDigest(digest);
    EXPECT_EQ(hex, L"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(VersionDigits(L"3.0.0.1"), L"3001");
    // Only digits: the key stays hexadecimal whatever the version text holds.
    EXPECT_EQ(VersionDigits(L" 3.0.0.1b\u00B2"), L"3001");
    const std::wstring key = MakeVersionKeyFrom(hex, L"3.0.0.1");
    EXPECT_EQ(key, L"d41d8cd98f00b204e9800998ecf83001");
    EXPECT_EQ(key.size(), 32u);
    // Another version changes the key as well.
    EXPECT_EQ(MakeVersionKeyFrom(hex, L"3.0.0.12"), L"d41d8cd98f00b204e9800998ecf30012");
    // A file that could not be read leaves the digits alone.
    EXPECT_EQ(MakeVersionKeyFrom(L"", L"3.0.0.1"), L"3001");
}

TEST(VersionKey, ComparisonIgnoresTheCaseOfTheHexLetters)
{
    EXPECT_TRUE(IsSameVersionKey(L"d41d8cd98f00b204e9800998ecf83001", L"D41D8CD98F00B204E9800998ECF83001"));
    EXPECT_FALSE(IsSameVersionKey(L"d41d8cd98f00b204e9800998ecf83001", L"d41d8cd98f00b204e9800998ecf83002"));
    // A key one digit short is a different key, even though the other one begins with it.
    EXPECT_FALSE(IsSameVersionKey(L"d41d8cd98f00b204e9800998ecf83001", L"d41d8cd98f00b204e9800998ecf8300"));
}

TEST(UpdateThrottle, ModesThatNeverCheckAutomatically)
{
    const struct {
        LaunchMode mode;
        bool checks;
    } cases[] = {
        {LaunchMode::NotInstalled, false},  {LaunchMode::SiblingSite, false},   {LaunchMode::Shortcut, true},
        {LaunchMode::Installed, true},      {LaunchMode::Uninstall, false},     {LaunchMode::Update, true},
        {LaunchMode::NewGameWindow, false}, {LaunchMode::HallGameWindow, true},
    };
    // The mode is printed as a number to show which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(ModeRunsAutomaticCheck(c.mode), c.checks) << static_cast<int>(c.mode);
}

TEST(UpdateThrottle, SameUtcDayAndDisabledWeekdays)
{
    // Each byte names one disabled weekday, counted from Sunday as 0. A zero byte could thus mean
    // Sunday or nothing; when all four are zero, nothing is disabled.
    const DisableDaysValue none = {0, 0, 0, 0};
    const DisableDaysValue monWedFri = {1, 3, 5, 0};
    // Sunday as byte 0 together with others: a value that is not 0 still disables Sunday.
    const DisableDaysValue sunTue = {0, 2, 2, 0};
    // An all-zero date equals no real day, so it stands for no earlier update.
    const CUtcDay never{};
    // The weekday is passed apart from the date, so a new row must keep the two in step:
    // 2026-12-20 is a Sunday, 2026-12-21 a Monday. The rows with the same day number show that
    // year, month and day are all compared.
    const struct {
        const char* name;
        CUtcDay last;
        CUtcDay today;
        unsigned weekday;
        DisableDaysValue days;
        bool allowed;
    } cases[] = {
        {"never updated, nothing disabled", never, {2026, 12, 21}, 1, none, true},
        {"never updated, Sunday with value 0 is not disabled", never, {2026, 12, 20}, 0, none, true},
        {"updated today", {2026, 12, 21}, {2026, 12, 21}, 1, none, false},
        // Updated at 23:50 UTC: ten minutes later it is another UTC day.
        {"updated yesterday at 23:50", {2026, 12, 20}, {2026, 12, 21}, 1, none, true},
        {"same day of another month", {2026, 11, 21}, {2026, 12, 21}, 1, none, true},
        {"same day of another year", {2025, 12, 21}, {2026, 12, 21}, 1, none, true},
        {"disabled weekday, byte 0", never, {2026, 12, 21}, 1, monWedFri, false},
        {"disabled weekday, byte 1", never, {2026, 12, 23}, 3, monWedFri, false},
        {"disabled weekday, byte 2", never, {2026, 12, 25}, 5, monWedFri, false},
        {"weekday not disabled", never, {2026, 12, 22}, 2, monWedFri, true},
        {"Sunday in byte 0 of a non-zero value", never, {2026, 12, 20}, 0, sunTue, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrottleAllowsCheck(c.last, c.today, c.weekday, c.days), c.allowed) << c.name;
}

TEST(MenuUpdate, RestartsOnlyForAnUpdateThatCanBeVerified)
{
    struct Case {
        bool bDue;
        bool bCanVerify;
        MenuUpdateStep step;
    };
    const Case cases[] = {
        {false, false, MenuUpdateStep::NoUpdate},
        {false, true, MenuUpdateStep::NoUpdate},
        {true, false, MenuUpdateStep::CannotVerify},
        {true, true, MenuUpdateStep::Restart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideMenuUpdate(c.bDue, c.bCanVerify), c.step) << c.bDue << c.bCanVerify;
}

TEST(StartUpdate, OnlyADueVerifiableUpdateBeforeAnyAcceptedLoginTakesTheStartOver)
{
    struct Case {
        bool bDue, bCanVerify, bLoginAccepted;
        StartUpdateStep step;
    };
    // One row takes the start over. An accepted login cancels even an update that is due and
    // verifiable, and an update that cannot be verified lets the start go on.
    const Case cases[] = {
        {false, false, false, StartUpdateStep::GoOn}, {false, true, false, StartUpdateStep::GoOn},
        {true, false, false, StartUpdateStep::GoOn},  {true, true, false, StartUpdateStep::TakeOver},
        {true, true, true, StartUpdateStep::GoOn},    {false, true, true, StartUpdateStep::GoOn},
        {true, false, true, StartUpdateStep::GoOn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideStartUpdate(c.bDue, c.bCanVerify, c.bLoginAccepted), c.step)
            << c.bDue << c.bCanVerify << c.bLoginAccepted;
}

TEST(MenuUpdate, OnlyTheAskedForUpdateExplainsAnUnverifiableLauncher)
{
    // Update is left out here because it is the one mode expected to explain itself, checked after
    // the loop.
    const LaunchMode modes[] = {LaunchMode::NotInstalled, LaunchMode::Shortcut,      LaunchMode::Installed,
                                LaunchMode::Uninstall,    LaunchMode::NewGameWindow, LaunchMode::HallGameWindow,
                                LaunchMode::SiblingSite};
    for (LaunchMode mode : modes)
        EXPECT_FALSE(ExplainsUnverifiableUpdate(mode)) << static_cast<int>(mode);
    EXPECT_TRUE(ExplainsUnverifiableUpdate(LaunchMode::Update));
}
