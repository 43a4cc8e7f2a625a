// The statistics pings' addresses: one per kind of event, each with its counter in Statistic.ini.
#pragma once

#include "store/ProfileRules.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class StatisticsEvent {
    Install,      // mode NotInstalled
    SiblingSite,  // mode SiblingSite ("/RizuD")
    Start,        // modes Shortcut and Installed
    Uninstall,
};

ProfileKey CounterOf(StatisticsEvent event) noexcept;

// "http://<host>" followed by the event's path and query (tag, then ver), into out (cap
// characters); false, with out empty, when it does not fit.
bool MakeReportBaseAddress(StatisticsEvent event, std::wstring_view host, wchar_t* out, size_t cap) noexcept;

// The base address followed by "&count=" and the counter's new value, as "%s&count=%u" makes it;
// false, with out empty, when it does not fit: a cut address would report something else.
bool MakeReportAddress(std::wstring_view baseAddress, uint32_t count, wchar_t* out, size_t cap) noexcept;
