/*
 * Converts hotkeys between the stored number pair, the text shown to the player, and the key code
 * with modifier bits that a keystroke is compared with. In the settings fields CaptureKey makes a
 * text and a key code from a key-down, HotkeyTextsConflict compares the texts, and HotkeyFromText
 * turns text and code back into a hotkey that HotkeyValueText can write out. No state is kept
 * here, so the caller holds the captured code between keystrokes.
 */
#include "keys/HotkeyRules.h"

#include "base/NumberText.h"
#include "protocol/Messages.h"

namespace {

constexpr std::wstring_view kNoKeyText = L"无";
constexpr std::wstring_view kCtrlText = L"Ctrl  +  ";
constexpr std::wstring_view kShiftText = L"Shift  +  ";
constexpr std::wstring_view kAltText = L"Alt  +  ";

constexpr int kVkBack = 8;
constexpr int kVkTab = 9;
constexpr int kVkDelete = 46;
constexpr int kVkLWin = 91;
constexpr int kVkRWin = 92;
constexpr int kVkF5 = 116;
constexpr int kVkF12 = 123;

// Both ends are included. A name table must hold nLast - nFirst + 1 entries, because KeyName
// indexes it with no further check: code 116 in the range 109 to 123 reads entry 7, "F5".
struct KeyNameRange {
    int nFirst;
    int nLast;
    // One name per code of the range, or null when each code is named by its own character.
    const wchar_t* const* ppNames;
};

constexpr const wchar_t* kNames8[] = {L"Back", L"Tab"};
constexpr const wchar_t* kNames13[] = {L"Enter"};
constexpr const wchar_t* kNames16[] = {L"Shift", L"Ctrl", L"Alt", L"Pause Break", L"Caps"};
constexpr const wchar_t* kNames27[] = {L"Esc"};
constexpr const wchar_t* kNames33[] = {L"Page Up", L"Page Down", L"End", L"Home", L"Left", L"Up", L"Right", L"Down"};
constexpr const wchar_t* kNames45[] = {L"Insert", L"Del"};
constexpr const wchar_t* kNames91[] = {L"LWin", L"RWin"};
constexpr const wchar_t* kNames96[] = {L"Num 0", L"Num 1", L"Num 2", L"Num 3", L"Num 4", L"Num 5",
                                       L"Num 6", L"Num 7", L"Num 8", L"Num 9", L"Num *", L"Num +"};
constexpr const wchar_t* kNames109[] = {L"Num -", L"Num Del", L"Num /", L"F1", L"F2",  L"F3",  L"F4", L"F5",
                                        L"F6",    L"F7",      L"F8",    L"F9", L"F10", L"F11", L"F12"};
constexpr const wchar_t* kNames144[] = {L"Num Lock", L"Scroll Lock"};
constexpr const wchar_t* kNames186[] = {L";", L"+", L",", L"-", L".", L"/", L"`"};
constexpr const wchar_t* kNames219[] = {L"[", L"\\", L"]", L"'"};

constexpr KeyNameRange kKeyNames[] = {
    {8, 9, kNames8},       {13, 13, kNames13},    {16, 20, kNames16},    {27, 27, kNames27},    {33, 40, kNames33},
    {45, 46, kNames45},    {48, 57, nullptr},     {65, 90, nullptr},     {91, 92, kNames91},    {96, 107, kNames96},
    {109, 123, kNames109}, {144, 145, kNames144}, {186, 192, kNames186}, {219, 222, kNames219},
};

// The digits and capital letters name themselves; these are their one-character names.
constexpr wchar_t kSelfNamed[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The order is fixed, so equal modifier sets give equal texts, which HotkeyTextsConflict depends
// on. Each part ends in blanks, and HotkeyFromText takes a blank at the end as a sign that the key
// is still to come.
std::wstring ModifierPrefix(int nModifiers)
{
    std::wstring text;
    if (nModifiers & kHotkeyCtrl)
        text += kCtrlText;
    if (nModifiers & kHotkeyShift)
        text += kShiftText;
    if (nModifiers & kHotkeyAlt)
        text += kAltText;
    return text;
}

bool Contains(std::wstring_view text, std::wstring_view part) noexcept
{
    return text.find(part) != std::wstring_view::npos;
}

}  // namespace

HotkeyDef ParseHotkeyText(std::wstring_view text) noexcept
{
    const size_t comma = text.find(L',');
    if (comma == std::wstring_view::npos)
        return {0, static_cast<int>(ParseLeadingLong(text))};
    // HotkeyDef holds the key first while the text has the modifiers first, so the part after the
    // comma is parsed into the first member: "2,81" becomes key 81 with modifiers 2.
    return {static_cast<int>(ParseLeadingLong(text.substr(comma + 1))),
            static_cast<int>(ParseLeadingLong(text.substr(0, comma)))};
}

std::wstring HotkeyValueText(const HotkeyDef& def)
{
    return DecimalText(def.nModifiers) + L"," + DecimalText(def.nVirtKey);
}

std::wstring FormatHotkey(const HotkeyDef& def)
{
    if (def.nVirtKey == 0)
        return std::wstring(kNoKeyText);
    return ModifierPrefix(def.nModifiers) + std::wstring(KeyName(def.nVirtKey));
}

std::wstring_view KeyName(int nVirtKey) noexcept
{
    for (const KeyNameRange& range : kKeyNames) {
        if (nVirtKey < range.nFirst || nVirtKey > range.nLast)
            continue;
        if (range.ppNames)
            return range.ppNames[nVirtKey - range.nFirst];
        const std::wstring_view self(kSelfNamed);
        // The search succeeds because the ranges without a table are 48 to 57 and 65 to 90, all
        // found in kSelfNamed. A further null range outside it would make substr throw, which ends
        // the program in a noexcept function.
        const size_t at = self.find(static_cast<wchar_t>(nVirtKey));
        return self.substr(at, 1);
    }
    return {};
}

bool HotkeyMatches(const HotkeyDef& def, int nVirtKey, int nModifiers) noexcept
{
    // The test for a positive code keeps "no key" (0) and "not loaded" (-1) from matching, even
    // when the caller passes the same number.
    return def.nVirtKey > 0 && def.nVirtKey == nVirtKey && def.nModifiers == nModifiers;
}

HookAction HookActionFor(bool bHasTabs, bool bKeyDown, int nVirtKey, int nModifiers, const HotkeyDef& boss,
                         const HotkeyDef& sound) noexcept
{
    if (!bHasTabs || !bKeyDown)
        return HookAction::None;
    if (HotkeyMatches(boss, nVirtKey, nModifiers))
        return HookAction::ToggleHideRestore;
    if (HotkeyMatches(sound, nVirtKey, nModifiers))
        return HookAction::ToggleMute;
    return HookAction::None;
}

bool IsSwitchKeyStroke(bool bKeyDown, long long lParam, int nVirtKey, int nModifiers,
                       const HotkeyDef& switchKey) noexcept
{
    return bKeyDown && lParam != kSelfRequestLParam && HotkeyMatches(switchKey, nVirtKey, nModifiers);
}

bool IsPlainF5(const HotkeyDef& def) noexcept
{
    return def.nVirtKey == kVkF5 && def.nModifiers == 0;
}

bool IsCapturableKey(HotkeyField field, int nVirtKey) noexcept
{
    const int k = nVirtKey;
    if (field == HotkeyField::Switch && k == kVkTab)
        return true;
    // Each code accepted here needs a name in kKeyNames; without one CaptureKey would produce a
    // text that HotkeyFromText refuses. F1 to F11 are 112 to 122, so F12 is not taken by any
    // field.
    return (k >= 112 && k <= 122) || (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 33 && k <= 40) || k == 45 ||
           k == 20 || (k >= 96 && k <= 107) || (k >= 109 && k <= 111) || k == 144 || (k >= 186 && k <= 192) ||
           (k >= 219 && k <= 222);
}

HotkeyCapture CaptureKey(HotkeyField field, int nVirtKey, int nModifiers, int nCapturedVk)
{
    const int k = nVirtKey;
    const bool bClears =
        k == kVkBack || k == kVkDelete || k == kVkLWin || k == kVkRWin || (k == kVkF12 && field != HotkeyField::Switch);
    // The old key code may stay, since HotkeyFromText stores 0 for this text whatever the code is.
    if (bClears)
        return {std::wstring(kNoKeyText), nCapturedVk};
    // Ctrl pressed alone gives "Ctrl  +  " and keeps the old code; Q pressed next while Ctrl is
    // held gives "Ctrl  +  Q" and code 81. A refused key without modifiers empties the field's
    // text.
    if (!IsCapturableKey(field, k))
        return {ModifierPrefix(nModifiers), nCapturedVk};
    return {ModifierPrefix(nModifiers) + std::wstring(KeyName(k)), k};
}

bool HotkeyTextsConflict(std::wstring_view boss, std::wstring_view switchKey, std::wstring_view sound) noexcept
{
    return boss == switchKey || boss == sound || switchKey == sound;
}

std::optional<HotkeyDef> HotkeyFromText(std::wstring_view text, int nCapturedVk) noexcept
{
    if (text.empty() || text.back() == L' ')
        return std::nullopt;
    HotkeyDef def;
    def.nVirtKey = Contains(text, kNoKeyText) ? 0 : nCapturedVk;
    // Searching the whole text works because no capturable key has a modifier's word in its name.
    // The keys named Shift, Ctrl and Alt (16 to 18) do, but IsCapturableKey refuses them.
    def.nModifiers = (Contains(text, L"Ctrl") ? kHotkeyCtrl : 0) + (Contains(text, L"Shift") ? kHotkeyShift : 0) +
                     (Contains(text, L"Alt") ? kHotkeyAlt : 0);
    return def;
}
