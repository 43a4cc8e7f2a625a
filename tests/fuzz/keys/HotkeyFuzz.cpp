// Hotkey values of Statistic.ini as another program or a user may have left them: read as the
// modifiers before the first comma and the key after it, shown, matched and saved again without
// ever failing; what the settings dialog saves reads back as the same keys.
// Input: the stored text of a hotkey.
#include "FuzzText.h"
#include "NumberReading.h"
#include "keys/HotkeyRules.h"
#include "store/ProfileRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring stored = fuzz::WideOf(std::string_view(reinterpret_cast<const char*>(data), size));
    // What GetPrivateProfileString hands over: the value cut to the key's buffer.
    const std::wstring_view read =
        std::wstring_view(stored).substr(0, ProfileValueOf(ProfileKey::ShortKey).nBufferChars - 1);

    const HotkeyDef def = ParseHotkeyText(read);
    const size_t comma = read.find(L',');
    if (comma == std::wstring_view::npos) {
        FUZZ_CHECK(def.nVirtKey == 0);
        FUZZ_CHECK(def.nModifiers == fuzz::ReadLong32(read));
    } else {
        FUZZ_CHECK(def.nModifiers == fuzz::ReadLong32(read.substr(0, comma)));
        FUZZ_CHECK(def.nVirtKey == fuzz::ReadLong32(read.substr(comma + 1)));
    }

    // Shown: "无", or the modifier texts followed by a name of at most 11 characters (empty for a
    // key without a name and no modifiers).
    const std::wstring shown = FormatHotkey(def);
    FUZZ_CHECK(shown.size() <= 9 + 10 + 8 + 11);
    FUZZ_CHECK((def.nVirtKey == 0) == (shown == L"无"));

    // A key that is not set, or named by a keystroke that cannot occur, matches nothing.
    for (int vk = 0; vk < 256; ++vk) {
        for (int mods = 0; mods < 8; ++mods) {
            const bool bMatch = HotkeyMatches(def, vk, mods);
            FUZZ_CHECK(bMatch == (vk != 0 && vk == def.nVirtKey && mods == def.nModifiers));
        }
    }

    // Written back and read again: the same numbers, within the read buffer.
    const std::wstring value = HotkeyValueText(def);
    FUZZ_CHECK(value.size() < ProfileValueOf(ProfileKey::ShortKey).nBufferChars);
    FUZZ_CHECK(ParseHotkeyText(value) == def);

    // The settings dialog shows a key it can name and saves it from that text and its captured
    // code; the names of the modifier keys themselves read as modifiers, so they are left out.
    const bool bNamed = !KeyName(def.nVirtKey).empty() && (def.nVirtKey < 16 || def.nVirtKey > 18);
    if (def.nVirtKey == 0 || (bNamed && def.nModifiers >= 0 && def.nModifiers <= 7)) {
        const std::optional<HotkeyDef> saved = HotkeyFromText(shown, def.nVirtKey);
        if (def.nVirtKey == 0) {
            FUZZ_CHECK(saved && saved->nVirtKey == 0 && saved->nModifiers == 0);
        } else {
            FUZZ_CHECK(saved && *saved == def);
        }
    }
    // Any text a field may hold saves as modifiers 0..7 or not at all.
    const std::optional<HotkeyDef> fromRead = HotkeyFromText(read, 65);
    FUZZ_CHECK(!fromRead || (fromRead->nModifiers >= 0 && fromRead->nModifiers <= 7));
    FUZZ_CHECK(fromRead.has_value() == (!read.empty() && read.back() != L' '));
    return 0;
}
