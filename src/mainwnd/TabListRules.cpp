/*
 * Keeps two lists: the open tabs and the titles still waiting for a window. AcceptTitle puts a
 * title in the waiting list, and AttachWindow takes it out again, moving it into a new tab or
 * discarding it for the side page. A title that never gets a window leaves through DropWaiting, or
 * when a later AcceptTitle finds its process gone.
 */
#include "mainwnd/TabListRules.h"

#include <algorithm>

bool CTabList::AcceptTitle(const std::u16string& title, ProcessId from, const std::function<bool(ProcessId)>& isAlive)
{
    // Runs before the duplicate check, so a dead login's title cannot refuse its successor.
    // Process 0 cannot be checked and stays; without isAlive, every title of a known process goes.
    std::erase_if(m_arrWaiting, [&](const Waiting& w) { return w.process != 0 && (!isAlive || !isAlive(w.process)); });
    const bool bKnown =
        std::any_of(m_arrTabs.begin(), m_arrTabs.end(), [&](const Tab& t) { return t.title == title; }) ||
        std::any_of(m_arrWaiting.begin(), m_arrWaiting.end(),
                    [&](const Waiting& w) { return w.title == title || (from != 0 && w.process == from); });
    if (bKnown)
        return false;
    m_arrWaiting.push_back({from, title});
    return true;
}

CTabList::Attach CTabList::AttachWindow(Window window, ProcessId from, bool bSidePage)
{
    if (window == 0 || HasWindow(window))
        return Attach::Refused;
    std::u16string title;
    auto it =
        std::find_if(m_arrWaiting.begin(), m_arrWaiting.end(), [&](const Waiting& w) { return w.process == from; });
    // An unknown sender's title is a tab's to take; the side page shows no title.
    if (it == m_arrWaiting.end() && !bSidePage)
        it = std::find_if(m_arrWaiting.begin(), m_arrWaiting.end(), [](const Waiting& w) { return w.process == 0; });
    if (it != m_arrWaiting.end()) {
        // Moved out first, because the erase invalidates the iterator.
        title = std::move(it->title);
        m_arrWaiting.erase(it);
    }
    if (bSidePage)
        return Attach::SidePage;
    m_arrTabs.push_back({window, from, std::move(title)});
    return Attach::Tab;
}

void CTabList::DropWaiting(ProcessId from)
{
    std::erase_if(m_arrWaiting, [&](const Waiting& w) { return w.process == from; });
}

bool CTabList::RemoveTab(std::size_t i)
{
    if (i >= m_arrTabs.size())
        return false;
    m_arrTabs.erase(m_arrTabs.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool CTabList::HasWindow(Window window) const noexcept
{
    return std::any_of(m_arrTabs.begin(), m_arrTabs.end(), [&](const Tab& t) { return t.window == window; });
}

std::optional<std::size_t> CTabList::TabOfProcess(ProcessId from) const noexcept
{
    const auto it = std::find_if(m_arrTabs.begin(), m_arrTabs.end(), [&](const Tab& t) { return t.process == from; });
    // Tabs of unknown senders are stored with process 0, so a search for 0 could match one of
    // them; it answers none instead.
    if (from == 0 || it == m_arrTabs.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - m_arrTabs.begin());
}
