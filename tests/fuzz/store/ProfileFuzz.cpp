// Statistic.ini values as another program or a user may have left them: a counter reads its
// leading number as a 32-bit long and counts on from there without ever failing.
// Input: the stored text of a counter.
#include "FuzzText.h"
#include "NumberReading.h"
#include "base/NumberText.h"
#include "store/ProfileRules.h"

#include <cwchar>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring stored = fuzz::WideOf(std::string_view(reinterpret_cast<const char*>(data), size));
    // What GetPrivateProfileString hands over: the value cut to the key's buffer.
    const std::wstring_view read = std::wstring_view(stored).substr(0, ProfileValueOf(ProfileKey::Inst).nBufferChars - 1);

    const int64_t number = fuzz::ReadLong32(read);
    FUZZ_CHECK(ParseLeadingLong(read) == number);
    const uint32_t next = NextCounterValue(read);
    FUZZ_CHECK(next == static_cast<uint32_t>(number) + 1u);

    // Written back with "%u" and read again at the next start.
    const std::wstring written = FormatCounter(next);
    FUZZ_CHECK(written == std::to_wstring(next));
    FUZZ_CHECK(written.size() < ProfileValueOf(ProfileKey::Inst).nBufferChars);
    const uint32_t after = NextCounterValue(written);
    // A counter past the long's range stays at its limit instead of wrapping to a small number.
    FUZZ_CHECK(after == (next <= INT32_MAX ? next + 1u : 2147483648u));

    for (int key = 0; key <= static_cast<int>(ProfileKey::PopEnable); ++key) {
        const ProfileValueDef& def = ProfileValueOf(static_cast<ProfileKey>(key));
        FUZZ_CHECK(def.pszName && *def.pszName && def.pszDefault);
        FUZZ_CHECK(std::wcslen(def.pszDefault) < def.nBufferChars);
    }
    return 0;
}
