// The values of Statistic.ini: section, keys, read buffers and defaults, and the counter rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr wchar_t kProfileSection[] = L"Kavrin";

enum class ProfileKey {
    Inst,       // installations reported
    Morvane,    // starts with "/RizuD" reported
    Game,       // launcher starts reported
    UnInst,     // uninstallations reported
    ShortKey,   // boss hotkey "modifiers,vk"
    AltWndKey,  // window-switch hotkey
    SndKey,     // mute hotkey
    PopInfo,    // last notice record accepted for display
    PopEnable,  // "1" while the notice may still pop up
};

struct ProfileValueDef {
    const wchar_t* pszName;
    size_t nBufferChars;  // read buffer, terminator included
    const wchar_t* pszDefault;
};

const ProfileValueDef& ProfileValueOf(ProfileKey key) noexcept;

// The value a counter holding text becomes: its leading number as a signed 32-bit long (text
// without digits counts as 0), plus one, in unsigned 32-bit arithmetic as "%u" shows it.
uint32_t NextCounterValue(std::wstring_view stored) noexcept;
std::wstring FormatCounter(uint32_t value);
