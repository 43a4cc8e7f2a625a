// The hotkeys as numbers and as the texts the player sees: the stored "modifiers,key" value, the
// display text, the key names, the keystroke match, and the settings dialog's capture and save rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Modifier bits of a hotkey.
inline constexpr int kHotkeyAlt = 1;
inline constexpr int kHotkeyCtrl = 2;
inline constexpr int kHotkeyShift = 4;

// One hotkey: a virtual-key code (0: no key, never matches) and the exact set of modifiers.
struct HotkeyDef {
    int nVirtKey = -1;  // -1 / -1 until loaded: matches nothing
    int nModifiers = -1;
    friend bool operator==(const HotkeyDef&, const HotkeyDef&) = default;
};

// A stored value "modifiers,key" (both like wtol). A text without a comma gives its number as the
// modifiers and no key.
HotkeyDef ParseHotkeyText(std::wstring_view text) noexcept;

// "modifiers,key" in decimal, as it is written back.
std::wstring HotkeyValueText(const HotkeyDef& def);

// "无" without a key; otherwise "Ctrl  +  ", "Shift  +  ", "Alt  +  " as set, then the key's name.
std::wstring FormatHotkey(const HotkeyDef& def);

// The display name of a virtual-key code; empty for codes without one.
std::wstring_view KeyName(int nVirtKey) noexcept;

// A key-down of nVirtKey with exactly the modifiers nModifiers (no key, or one not loaded yet,
// matches nothing).
bool HotkeyMatches(const HotkeyDef& def, int nVirtKey, int nModifiers) noexcept;

// What the main window's keyboard hook does with a key event.
enum class HookAction { None, ToggleHideRestore, ToggleMute };
// bKeyDown: WM_KEYDOWN or WM_SYSKEYDOWN. The boss key wins when both keys are the same.
HookAction HookActionFor(bool bHasTabs, bool bKeyDown, int nVirtKey, int nModifiers, const HotkeyDef& boss,
                         const HotkeyDef& sound) noexcept;

// The window-switch key in a message loop: a key-down that is not the launcher's own marked request.
bool IsSwitchKeyStroke(bool bKeyDown, long long lParam, int nVirtKey, int nModifiers,
                       const HotkeyDef& switchKey) noexcept;

// F5 without modifiers as the boss or sound key: a typed F5 then refreshes nothing in a game.
bool IsPlainF5(const HotkeyDef& def) noexcept;

// The three fields of the settings dialog.
enum class HotkeyField { Boss, Switch, Sound };

// Keys a field takes as its key (the window-switch field also takes Tab).
bool IsCapturableKey(HotkeyField field, int nVirtKey) noexcept;

// A key-down in a field: its new text, and the key code the field keeps from now on.
struct HotkeyCapture {
    std::wstring strText;
    int nCapturedVk;
};
HotkeyCapture CaptureKey(HotkeyField field, int nVirtKey, int nModifiers, int nCapturedVk);

// Two fields showing the same text (two "无" included) cannot be saved.
bool HotkeyTextsConflict(std::wstring_view boss, std::wstring_view switchKey, std::wstring_view sound) noexcept;

// The value a field's text saves as, or none when the text is empty or unfinished (ends in a blank).
// The key is the field's captured code, or 0 when the text says "无"; the modifiers come from the
// names in the text.
std::optional<HotkeyDef> HotkeyFromText(std::wstring_view text, int nCapturedVk) noexcept;
