/*
 * Checks the life of a hotkey from the settings dialog to the keystroke. CaptureKey turns a key
 * press into display text and a key code, HotkeyTextsConflict compares the texts of the three
 * fields, and HotkeyFromText with HotkeyValueText makes the value to be stored. ParseHotkeyText
 * reads that value back into a HotkeyDef, which FormatHotkey displays and the match functions
 * compare with typed keys. Display text and stored text are different formats and must not be
 * mixed up.
 */
#include "keys/HotkeyRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(KeyName, NamesExactlyTheNinetySevenCodes)
{
    // The sum is 10 digits, 26 letters, 12 function keys, 15 number pad codes, 11 punctuation keys
    // and 23 others. A name added or lost by mistake changes it.
    int nNamed = 0;
    for (int vk = 0; vk < 256; ++vk)
        nNamed += KeyName(vk).empty() ? 0 : 1;
    EXPECT_EQ(nNamed, 97);
    // Codes outside 0 to 255 must give an empty name too, since a stored value can hold any
    // number.
    for (int vk : {-1, 0, 93, 108, 160, 161, 162, 163, 164, 165, 124, 255, 256, 65536})
        EXPECT_TRUE(KeyName(vk).empty()) << vk;
}

TEST(KeyName, NamesOfEachRange)
{
    const struct {
        int vk;
        const wchar_t* name;
    } cases[] = {
        {8, L"Back"},         {9, L"Tab"},
        {13, L"Enter"},       {16, L"Shift"},
        {17, L"Ctrl"},        {18, L"Alt"},
        {19, L"Pause Break"}, {20, L"Caps"},
        {27, L"Esc"},         {33, L"Page Up"},
        {34, L"Page Down"},   {35, L"End"},
        {36, L"Home"},        {37, L"Left"},
        {38, L"Up"},          {39, L"Right"},
        {40, L"Down"},        {45, L"Insert"},
        {46, L"Del"},         {48, L"0"},
        {57, L"9"},           {65, L"A"},
        {81, L"Q"},           {90, L"Z"},
        {91, L"LWin"},        {92, L"RWin"},
        {96, L"Num 0"},       {105, L"Num 9"},
        {106, L"Num *"},      {107, L"Num +"},
        {109, L"Num -"},      {110, L"Num Del"},
        {111, L"Num /"},      {112, L"F1"},
        {121, L"F10"},        {123, L"F12"},
        {144, L"Num Lock"},   {145, L"Scroll Lock"},
        {186, L";"},          {187, L"+"},
        {188, L","},          {189, L"-"},
        {190, L"."},          {191, L"/"},
        {192, L"`"},          {219, L"["},
        {220, L"\\"},         {221, L"]"},
        {222, L"'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyName(c.vk), c.name) << c.vk;
}

TEST(HotkeyText, ParsesTheStoredValue)
{
    const struct {
        const wchar_t* text;
        // The text has the modifiers first, the struct the key first: "6,65" is read as {65, 6}.
        // Swapping them would still compile, as both are integers.
        HotkeyDef def;
    } cases[] = {
        {L"0,121", {121, 0}},
        {L"2,9", {9, 2}},
        {L"6,65", {65, 6}},
        {L"2,93", {93, 2}},
        {L" 4 , 20x", {20, 4}},  // like wtol: blanks before the digits, junk after them
        {L"7", {0, 7}},          // no comma: the number is the modifiers, no key
        {L"", {0, 0}},
        {L",", {0, 0}},
        {L"a,b", {0, 0}},
        {L"-3,-5", {-5, -3}},
        {L"1,2,3", {2, 1}},  // the first comma divides
        {L"99999999999,99999999999", {2147483647, 2147483647}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHotkeyText(c.text), c.def) << testing::PrintToString(std::wstring(c.text));
}

TEST(HotkeyText, FormatsForDisplay)
{
    // The modifiers are bits, Alt 1, Ctrl 2 and Shift 4, and are written in the order Ctrl, Shift,
    // Alt. So 6 gives Ctrl and Shift.
    EXPECT_EQ(FormatHotkey({121, 0}), L"F10");
    EXPECT_EQ(FormatHotkey({9, 2}), L"Ctrl  +  Tab");
    EXPECT_EQ(FormatHotkey({65, 6}), L"Ctrl  +  Shift  +  A");
    EXPECT_EQ(FormatHotkey({65, 7}), L"Ctrl  +  Shift  +  Alt  +  A");
    EXPECT_EQ(FormatHotkey({93, 2}), L"Ctrl  +  ");  // a code without a name
    EXPECT_EQ(FormatHotkey({0, 0}), L"无");
    // Key code 0 means no hotkey, whatever the modifiers say.
    EXPECT_EQ(FormatHotkey({0, 6}), L"无");
    // -1 has all bits set, so the three modifiers appear, and the key has no name.
    EXPECT_EQ(FormatHotkey({-1, -1}), L"Ctrl  +  Shift  +  Alt  +  ");
}

TEST(HotkeyText, ValueTextRoundTrips)
{
    EXPECT_EQ(HotkeyValueText({65, 6}), L"6,65");
    EXPECT_EQ(HotkeyValueText({0, 0}), L"0,0");
    // What is saved must load as the same hotkey, including the empty one.
    for (HotkeyDef def : {HotkeyDef{65, 6}, HotkeyDef{121, 0}, HotkeyDef{9, 2}, HotkeyDef{0, 0}})
        EXPECT_EQ(ParseHotkeyText(HotkeyValueText(def)), def);
}

TEST(HotkeyMatch, ModifiersMustBeExact)
{
    const HotkeyDef sound{81, 2};
    EXPECT_TRUE(HotkeyMatches(sound, 81, 2));
    EXPECT_FALSE(HotkeyMatches(sound, 81, 6));  // Ctrl+Shift+Q
    EXPECT_FALSE(HotkeyMatches(sound, 81, 0));
    EXPECT_FALSE(HotkeyMatches(sound, 82, 2));
    EXPECT_FALSE(HotkeyMatches({0, 0}, 0, 0));      // no key never matches
    EXPECT_FALSE(HotkeyMatches({-1, -1}, -1, -1));  // not loaded yet: nothing a keystroke carries
    EXPECT_FALSE(HotkeyMatches({-1, -1}, 121, 0));
}

TEST(HotkeyMatch, HookActsOnKeyDownsWithTabsOnly)
{
    // The boss key is F10 alone, the sound key Ctrl+Q. In the calls below the first two arguments
    // stand for a key-down and for open tabs, and if either is false nothing happens.
    const HotkeyDef boss{121, 0};
    const HotkeyDef sound{81, 2};
    EXPECT_EQ(HookActionFor(true, true, 121, 0, boss, sound), HookAction::ToggleHideRestore);
    EXPECT_EQ(HookActionFor(true, true, 81, 2, boss, sound), HookAction::ToggleMute);
    EXPECT_EQ(HookActionFor(false, true, 121, 0, boss, sound), HookAction::None);
    EXPECT_EQ(HookActionFor(false, true, 81, 2, boss, sound), HookAction::None);
    EXPECT_EQ(HookActionFor(true, false, 121, 0, boss, sound), HookAction::None);
    EXPECT_EQ(HookActionFor(true, true, 81, 6, boss, sound), HookAction::None);
    // An extra Alt is enough to miss, as the modifiers must be equal and not merely included.
    EXPECT_EQ(HookActionFor(true, true, 121, 1, boss, sound), HookAction::None);
    // The same key for both: hiding wins, the mute flag stays.
    EXPECT_EQ(HookActionFor(true, true, 81, 2, sound, sound), HookAction::ToggleHideRestore);
}

TEST(HotkeyMatch, SwitchKeyIgnoresTheMarkedRequest)
{
    const HotkeyDef sw{9, 2};
    EXPECT_TRUE(IsSwitchKeyStroke(true, 0x000F0001, 9, 2, sw));
    // The same stroke as above, but with the marking value as lParam. It has to be ignored, or a
    // request marked this way would be taken for a typed switch key.
    EXPECT_FALSE(IsSwitchKeyStroke(true, 7316, 9, 2, sw));
    EXPECT_FALSE(IsSwitchKeyStroke(false, 0x000F0001, 9, 2, sw));
    EXPECT_FALSE(IsSwitchKeyStroke(true, 0x000F0001, 9, 0, sw));
    // An unset switch key does not match a stroke of code 0, although the numbers are equal.
    EXPECT_FALSE(IsSwitchKeyStroke(true, 0, 0, 0, {0, 0}));
}

TEST(HotkeyMatch, PlainF5)
{
    // Plain means without modifiers: F5 with Ctrl is a different hotkey.
    EXPECT_TRUE(IsPlainF5({116, 0}));
    EXPECT_FALSE(IsPlainF5({116, 2}));
    EXPECT_FALSE(IsPlainF5({117, 0}));
}

TEST(HotkeyCapture, CapturableKeysPerField)
{
    // The expected set is built from literal codes and then compared with all 256, so a key
    // wrongly accepted fails the test just as a missing one does.
    std::set<int> expected;
    // Ends at F11, because F12 is not capturable in any field.
    for (int vk = 112; vk <= 122; ++vk)
        expected.insert(vk);
    for (int vk = 48; vk <= 57; ++vk)
        expected.insert(vk);
    for (int vk = 65; vk <= 90; ++vk)
        expected.insert(vk);
    for (int vk = 33; vk <= 40; ++vk)
        expected.insert(vk);
    for (int vk : {45, 20, 144})
        expected.insert(vk);
    for (int vk = 96; vk <= 107; ++vk)
        expected.insert(vk);
    // Code 108 between the two number pad ranges is left out, as it has no name to display.
    for (int vk = 109; vk <= 111; ++vk)
        expected.insert(vk);
    for (int vk = 186; vk <= 192; ++vk)
        expected.insert(vk);
    for (int vk = 219; vk <= 222; ++vk)
        expected.insert(vk);
    for (int vk = 0; vk < 256; ++vk) {
        const bool bExpected = expected.count(vk) != 0;
        EXPECT_EQ(IsCapturableKey(HotkeyField::Boss, vk), bExpected) << vk;
        EXPECT_EQ(IsCapturableKey(HotkeyField::Sound, vk), bExpected) << vk;
        // Tab is accepted for the switch key alone; the other two fields turn it down.
        EXPECT_EQ(IsCapturableKey(HotkeyField::Switch, vk), bExpected || vk == 9) << vk;
    }
}

// Text and code come separately. A clearing key sets the text to "无" but leaves the old code, and
// so does a press of modifiers alone. The code therefore means something only together with a text
// that names a key.
TEST(HotkeyCapture, TextAndCodeOfAKeyDown)
{
    const struct {
        HotkeyField field;
        int vk;
        int mods;
        const wchar_t* text;
        int captured;  // the field held 77 before
    } cases[] = {
        {HotkeyField::Sound, 17, kHotkeyCtrl, L"Ctrl  +  ", 77},  // Ctrl itself: modifiers only
        {HotkeyField::Sound, 81, kHotkeyCtrl, L"Ctrl  +  Q", 81},
        {HotkeyField::Boss, 65, 7, L"Ctrl  +  Shift  +  Alt  +  A", 65},
        {HotkeyField::Boss, 8, kHotkeyCtrl, L"无", 77},  // Back, Del and the Windows keys clear
        {HotkeyField::Switch, 46, 0, L"无", 77},
        {HotkeyField::Sound, 91, 0, L"无", 77},
        {HotkeyField::Switch, 92, 0, L"无", 77},
        {HotkeyField::Boss, 123, kHotkeyShift, L"无", 77},  // F12 clears these two fields
        {HotkeyField::Sound, 123, 0, L"无", 77},
        {HotkeyField::Switch, 123, kHotkeyShift, L"Shift  +  ", 77},  // and is not capturable here
        {HotkeyField::Switch, 9, kHotkeyCtrl, L"Ctrl  +  Tab", 9},
        {HotkeyField::Boss, 9, kHotkeyCtrl, L"Ctrl  +  ", 77},
        {HotkeyField::Boss, 121, kHotkeyAlt, L"Alt  +  F10", 121},
        {HotkeyField::Boss, 27, 0, L"", 77},  // Esc never reaches a field, but names nothing
        {HotkeyField::Boss, 32, 0, L"", 77},
    };
    for (const auto& c : cases) {
        // 77 stands for the code captured earlier. Rows expecting 77 show that the press did not
        // replace it.
        const HotkeyCapture capture = CaptureKey(c.field, c.vk, c.mods, 77);
        EXPECT_EQ(capture.strText, c.text) << c.vk;
        EXPECT_EQ(capture.nCapturedVk, c.captured) << c.vk;
    }
}

TEST(HotkeySave, ConflictsAreEqualTexts)
{
    EXPECT_FALSE(HotkeyTextsConflict(L"F10", L"Ctrl  +  Tab", L"Ctrl  +  Q"));
    // Two fields without a hotkey also conflict, since just the texts are compared. This row and
    // the next two cover the three possible pairs.
    EXPECT_TRUE(HotkeyTextsConflict(L"无", L"Ctrl  +  Tab", L"无"));
    EXPECT_TRUE(HotkeyTextsConflict(L"F10", L"F10", L"Ctrl  +  Q"));
    EXPECT_TRUE(HotkeyTextsConflict(L"F10", L"Ctrl  +  Q", L"Ctrl  +  Q"));
    EXPECT_FALSE(HotkeyTextsConflict(L"Ctrl  +  q", L"Ctrl  +  Q", L""));  // case counts
}

// The modifiers are read from the text and the key from the captured code, so "Q" with 82 gives
// {82, 0}. "无" gives {0, 0} and ignores the code, which may be left over from an earlier press.
TEST(HotkeySave, TextToStoredValue)
{
    const struct {
        const wchar_t* text;
        int captured;
        // Empty when the text names no key, as after "Ctrl  +  ". That differs from {0, 0}, which
        // is a valid choice of no hotkey.
        std::optional<HotkeyDef> value;
    } cases[] = {
        {L"Ctrl  +  Q", 81, HotkeyDef{81, 2}},
        {L"Ctrl  +  Shift  +  A", 65, HotkeyDef{65, 6}},
        {L"Shift  +  Alt  +  F1", 112, HotkeyDef{112, 5}},
        {L"F10", 121, HotkeyDef{121, 0}},
        {L"无", 121, HotkeyDef{0, 0}},
        {L"Ctrl  +  ", 81, std::nullopt},  // unfinished
        {L"", 81, std::nullopt},
        {L"Q", 82, HotkeyDef{82, 0}},  // the captured code counts, not the name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotkeyFromText(c.text, c.captured), c.value) << testing::PrintToString(std::wstring(c.text));
    }
    // The last step to the stored form, where the modifiers come first again.
    EXPECT_EQ(HotkeyValueText(*HotkeyFromText(L"Ctrl  +  Shift  +  A", 65)), L"6,65");
    EXPECT_EQ(HotkeyValueText(*HotkeyFromText(L"无", 65)), L"0,0");
}

}  // namespace
