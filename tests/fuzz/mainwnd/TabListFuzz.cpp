// What the children and their windows tell the main window's tab list, in any order: titles from
// processes alive or gone, windows attaching as tabs or the side page, children ending, tabs
// closed. No two tabs or waiting titles share a text, no window is two tabs, a process never has
// two titles waiting, and a side page takes no title but its own process's.
// Input: a list of steps, each one byte of kind and a field: title steps "T<pid><title>", attach
// "A<window><pid>" or "S<window><pid>", end "E<pid>", close "C<index>"; pids are one byte (0 the
// unknown sender), windows one byte; processes with an odd id are alive.
#include "FuzzText.h"
#include "mainwnd/TabListRules.h"

#include <algorithm>
#include <set>

namespace {

void CheckInvariants(const CTabList& list, const std::vector<std::pair<uint32_t, std::u16string>>& waiting)
{
    std::set<std::u16string> titles;
    std::set<CTabList::Window> windows;
    for (const CTabList::Tab& tab : list.Tabs()) {
        FUZZ_CHECK(tab.window != 0 && windows.insert(tab.window).second);
        FUZZ_CHECK(list.HasWindow(tab.window));
        if (!tab.title.empty())
            FUZZ_CHECK(titles.insert(tab.title).second);
    }
    FUZZ_CHECK(list.WaitingTitles() == waiting.size());
    std::set<uint32_t> processes;
    for (const auto& [pid, title] : waiting) {
        FUZZ_CHECK(titles.insert(title).second);
        if (pid != 0)
            FUZZ_CHECK(processes.insert(pid).second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    CTabList list;
    // A model of what waits, kept beside the list: the list shows only the count.
    std::vector<std::pair<uint32_t, std::u16string>> waiting;
    const auto isAlive = [](CTabList::ProcessId pid) { return (pid & 1) != 0; };
    for (int nSteps = 0; nSteps < 64; ++nSteps) {
        const std::string_view step = fields.NextBytes();
        if (step.empty())
            break;
        const auto at = [&](size_t i) { return i < step.size() ? static_cast<uint8_t>(step[i]) : uint8_t{0}; };
        switch (step[0]) {
        case 'T': {
            const uint32_t pid = at(1);
            const std::wstring wide = fuzz::WideOf(step.size() > 2 ? step.substr(2) : std::string_view());
            const std::u16string title(wide.begin(), wide.end());
            std::erase_if(waiting, [&](const auto& w) { return w.first != 0 && !isAlive(w.first); });
            bool bKnown = false;
            for (const CTabList::Tab& tab : list.Tabs())
                bKnown = bKnown || tab.title == title;
            for (const auto& w : waiting)
                bKnown = bKnown || w.second == title || (pid != 0 && w.first == pid);
            FUZZ_CHECK(list.AcceptTitle(title, pid, isAlive) == !bKnown);
            if (!bKnown)
                waiting.push_back({pid, title});
            break;
        }
        case 'A':
        case 'S': {
            const CTabList::Window window = at(1);
            const uint32_t pid = at(2);
            const bool bSide = step[0] == 'S';
            const bool bRefused = window == 0 || list.HasWindow(window);
            const size_t nTabs = list.Count();
            auto own = std::find_if(waiting.begin(), waiting.end(), [&](const auto& w) { return w.first == pid; });
            if (own == waiting.end() && !bSide)
                own = std::find_if(waiting.begin(), waiting.end(), [](const auto& w) { return w.first == 0; });
            std::u16string title;
            if (!bRefused && own != waiting.end()) {
                title = own->second;
                waiting.erase(own);
            }
            const CTabList::Attach attach = list.AttachWindow(window, pid, bSide);
            if (bRefused) {
                FUZZ_CHECK(attach == CTabList::Attach::Refused && list.Count() == nTabs);
            } else if (bSide) {
                FUZZ_CHECK(attach == CTabList::Attach::SidePage && list.Count() == nTabs);
            } else {
                FUZZ_CHECK(attach == CTabList::Attach::Tab && list.Count() == nTabs + 1);
                FUZZ_CHECK(list.At(nTabs).title == title && list.At(nTabs).window == window);
            }
            break;
        }
        case 'E': {
            const uint32_t pid = at(1);
            list.DropWaiting(pid);
            std::erase_if(waiting, [&](const auto& w) { return w.first == pid; });
            break;
        }
        case 'C': {
            const size_t i = at(1);
            const size_t nTabs = list.Count();
            FUZZ_CHECK(list.RemoveTab(i) == (i < nTabs));
            FUZZ_CHECK(list.Count() == (i < nTabs ? nTabs - 1 : nTabs));
            break;
        }
        default:
            break;
        }
        CheckInvariants(list, waiting);
    }
    return 0;
}
