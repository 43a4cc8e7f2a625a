// The main window's tabs and their titles. A title arrives from a child's login before that child's
// game window attaches; it waits, tagged with the child's process, until a window of that process
// attaches. Pairing by process instead of by arrival order keeps every later title on its own tab
// when a child attaches as the side page or dies between its title and its window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTabList {
public:
    using Window = std::uintptr_t;
    using ProcessId = std::uint32_t;

    struct Tab {
        Window window = 0;
        ProcessId process = 0;
        std::u16string title;
    };

    // Titles whose process is no longer alive are dropped first: a login that never became a
    // tab must not block its account. Refused (false) when a tab or a waiting title has the same
    // text (exact, case-sensitive), and when process `from` already has a title waiting (a login
    // sends one); otherwise it waits for process `from` (0: a sender not known, whose title waits
    // for the next window that brings none of its own).
    bool AcceptTitle(const std::u16string& title, ProcessId from, const std::function<bool(ProcessId)>& isAlive);

    enum class Attach { Tab, SidePage, Refused };
    // A window of process `from` attaching. Refused for a null or known window. As the side page its
    // process's waiting title is dropped; as a tab it takes that title, else the oldest one of an
    // unknown sender, else none.
    Attach AttachWindow(Window window, ProcessId from, bool bSidePage);

    // Process `from` ended before its window came: its waiting title goes.
    void DropWaiting(ProcessId from);

    // Removes tab i; false when there is none.
    bool RemoveTab(std::size_t i);

    std::size_t Count() const noexcept { return m_arrTabs.size(); }
    const Tab& At(std::size_t i) const { return m_arrTabs.at(i); }
    const std::vector<Tab>& Tabs() const noexcept { return m_arrTabs; }
    bool HasWindow(Window window) const noexcept;
    // The tab of process `from`, whose window went with it when it ended.
    std::optional<std::size_t> TabOfProcess(ProcessId from) const noexcept;
    std::size_t WaitingTitles() const noexcept { return m_arrWaiting.size(); }

private:
    struct Waiting {
        ProcessId process = 0;
        std::u16string title;
    };

    std::vector<Tab> m_arrTabs;
    std::vector<Waiting> m_arrWaiting;
};
