/*
 * Maps a kind of event to its counter and composes its report address in two stages, from one
 * constant table.
 */
#include "setup/StatisticsRules.h"

#include "base/AppConstants.h"
#include "base/FixedText.h"

namespace {

struct EventDef {
    ProfileKey counter;
    const wchar_t* pszPathAndTag;  // the version follows
};

// Indexed by the value of StatisticsEvent, so the rows must keep the enum's order: SiblingSite is
// 1 and takes the second row.
constexpr EventDef kEvents[] = {
    {ProfileKey::Inst, L"/install.htm?tag=kavrin&ver="},
    {ProfileKey::Morvane, L"/active.htm?tag=websina&ver="},
    {ProfileKey::Game, L"/active.htm?tag=kavrin&ver="},
    {ProfileKey::UnInst, L"/uninstall.htm?tag=kavrin&ver="},
};

const EventDef& DefOf(StatisticsEvent event) noexcept
{
    return kEvents[static_cast<size_t>(event)];
}

}  // namespace

ProfileKey CounterOf(StatisticsEvent event) noexcept
{
    return DefOf(event).counter;
}

bool MakeReportBaseAddress(StatisticsEvent event, std::wstring_view host, wchar_t* out, size_t cap) noexcept
{
    return ComposeFitting(out, cap, {L"http://", host, DefOf(event).pszPathAndTag, VersionText});
}

bool MakeReportAddress(std::wstring_view baseAddress, uint32_t count, wchar_t* out, size_t cap) noexcept
{
    wchar_t digits[11] = {};
    size_t pos = sizeof(digits) / sizeof(digits[0]) - 1;
    // Filled from the right: 305 leaves pos at 7 with "305" behind it. The test comes last so that
    // 0 still yields "0".
    do {
        digits[--pos] = static_cast<wchar_t>(L'0' + count % 10);
        count /= 10;
    } while (count != 0);
    return ComposeFitting(out, cap, {baseAddress, L"&count=", std::wstring_view(digits + pos)});
}
