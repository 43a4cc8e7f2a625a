/*
 * Checks how CTabList brings together titles and windows that arrive separately from child
 * processes. AcceptTitle keeps a title waiting under its sender's process id, and AttachWindow
 * later uses it up when that process's window comes, as a tab or as the side page. DropWaiting and
 * the liveness callback release titles whose child has ended. Process id 0 means the sender is
 * unknown, and tabs stand in the order their windows were attached.
 */
#include "mainwnd/TabListRules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct CProcesses {
    std::set<CTabList::ProcessId> alive{10, 11, 12, 13};
    std::function<bool(CTabList::ProcessId)> IsAlive()
    {
        return [this](CTabList::ProcessId p) { return alive.count(p) != 0; };
    }
};

std::vector<std::u16string> Titles(const CTabList& list)
{
    std::vector<std::u16string> titles;
    for (const auto& tab : list.Tabs())
        titles.push_back(tab.title);
    return titles;
}

TEST(TabList, DuplicateTitleRefusedAgainstTabsAndWaitingTitles)
{
    CProcesses p;
    CTabList list;
    EXPECT_TRUE(list.AcceptTitle(u"3服 alice", 10, p.IsAlive()));
    EXPECT_FALSE(list.AcceptTitle(u"3服 alice", 11, p.IsAlive()));  // still waiting for its window
    EXPECT_EQ(list.AttachWindow(100, 10, false), CTabList::Attach::Tab);
    EXPECT_FALSE(list.AcceptTitle(u"3服 alice", 11, p.IsAlive()));
    EXPECT_TRUE(list.AcceptTitle(u"3服 Alice", 11, p.IsAlive()));  // case-sensitive
    // Count covers attached tabs only; the title still waiting for process 11 is not in it.
    EXPECT_EQ(list.Count(), 1u);
}

TEST(TabList, SidePageAfterItsTitleShiftsNoOtherTitle)
{
    CProcesses p;
    CTabList list;
    ASSERT_TRUE(list.AcceptTitle(u"A", 10, p.IsAlive()));
    ASSERT_TRUE(list.AcceptTitle(u"S", 11, p.IsAlive()));
    ASSERT_TRUE(list.AcceptTitle(u"B", 12, p.IsAlive()));
    EXPECT_EQ(list.AttachWindow(100, 10, false), CTabList::Attach::Tab);
    // The side page uses up its own title S without showing it as a tab. Were titles handed out by
    // order of arrival and S left behind, process 12's window would be labelled S instead of B.
    EXPECT_EQ(list.AttachWindow(200, 11, true), CTabList::Attach::SidePage);
    EXPECT_EQ(list.AttachWindow(300, 12, false), CTabList::Attach::Tab);
    EXPECT_EQ(Titles(list), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(list.WaitingTitles(), 0u);
}

// Process 11 announced no title, and its side page must leave U waiting. The next tab window
// without a title of its own, from process 12, then receives it.
TEST(TabList, SidePageTakesNoUnknownSendersTitle)
{
    CProcesses p;
    CTabList list;
    ASSERT_TRUE(list.AcceptTitle(u"U", 0, p.IsAlive()));
    EXPECT_EQ(list.AttachWindow(200, 11, true), CTabList::Attach::SidePage);
    EXPECT_EQ(list.WaitingTitles(), 1u);
    EXPECT_EQ(list.AttachWindow(300, 12, false), CTabList::Attach::Tab);
    EXPECT_EQ(Titles(list), (std::vector<std::u16string>{u"U"}));
}

TEST(TabList, ChildDyingBetweenTitleAndWindowLeavesNoStrayTitle)
{
    CProcesses p;
    CTabList list;
    ASSERT_TRUE(list.AcceptTitle(u"A", 10, p.IsAlive()));
    ASSERT_TRUE(list.AcceptTitle(u"B", 11, p.IsAlive()));
    p.alive.erase(10);  // A's child ends before its window attaches
    // Its account can log in again; B keeps its own title.
    EXPECT_TRUE(list.AcceptTitle(u"A", 12, p.IsAlive()));
    EXPECT_EQ(list.AttachWindow(300, 11, false), CTabList::Attach::Tab);
    EXPECT_EQ(list.AttachWindow(400, 12, false), CTabList::Attach::Tab);
    EXPECT_EQ(Titles(list), (std::vector<std::u16string>{u"B", u"A"}));
}

TEST(TabList, OneWaitingTitlePerChildDroppedWhenItEnds)
{
    CProcesses p;
    CTabList list;
    ASSERT_TRUE(list.AcceptTitle(u"A", 10, p.IsAlive()));
    // A second login of the same child while its first waits is refused.
    EXPECT_FALSE(list.AcceptTitle(u"B", 10, p.IsAlive()));
    ASSERT_TRUE(list.AcceptTitle(u"C", 11, p.IsAlive()));
    // Takes out the waiting title of process 10 alone; C of process 11 stays. The set above still
    // lists 10 as alive, so the release does not depend on the callback.
    list.DropWaiting(10);
    EXPECT_EQ(list.WaitingTitles(), 1u);
    // Still reported alive, yet its title is free: the end was seen.
    EXPECT_TRUE(list.AcceptTitle(u"A", 12, p.IsAlive()));
    EXPECT_EQ(list.AttachWindow(300, 12, false), CTabList::Attach::Tab);
    EXPECT_EQ(list.AttachWindow(400, 11, false), CTabList::Attach::Tab);
    EXPECT_EQ(Titles(list), (std::vector<std::u16string>{u"A", u"C"}));
}

TEST(TabList, TitleOfAnUnknownSenderGoesToTheNextWindowWithoutOne)
{
    CProcesses p;
    CTabList list;
    ASSERT_TRUE(list.AcceptTitle(u"A", 0, p.IsAlive()));
    ASSERT_TRUE(list.AcceptTitle(u"B", 11, p.IsAlive()));
    // With nothing alive, a title tied to a process could be discarded. A came from id 0, so it
    // stays and still blocks a second A.
    p.alive.clear();
    // Kept whatever lives: no process to ask about.
    EXPECT_FALSE(list.AcceptTitle(u"A", 12, p.IsAlive()));
    // Process 13 has announced nothing, so its window gets the unknown sender's title.
    EXPECT_EQ(list.AttachWindow(100, 13, false), CTabList::Attach::Tab);
    EXPECT_EQ(list.At(0).title, u"A");
}

TEST(TabList, WindowsWithoutTitleOrTwiceAndRemoval)
{
    CProcesses p;
    CTabList list;
    // A window handle of 0 is refused, as is a handle that is already attached. A window for which
    // no title waits is still taken, with an empty title.
    EXPECT_EQ(list.AttachWindow(0, 10, false), CTabList::Attach::Refused);
    EXPECT_EQ(list.AttachWindow(100, 13, false), CTabList::Attach::Tab);
    EXPECT_EQ(list.At(0).title, u"");
    EXPECT_EQ(list.AttachWindow(100, 13, false), CTabList::Attach::Refused);
    // With one tab the valid index is 0, so 1 is out of range and changes nothing.
    EXPECT_FALSE(list.RemoveTab(1));
    EXPECT_TRUE(list.RemoveTab(0));
    EXPECT_EQ(list.Count(), 0u);
}

TEST(TabList, TabOfAProcess)
{
    CProcesses p;
    CTabList list;
    ASSERT_EQ(list.AttachWindow(100, 13, false), CTabList::Attach::Tab);
    ASSERT_EQ(list.AttachWindow(200, 14, false), CTabList::Attach::Tab);
    ASSERT_EQ(list.AttachWindow(300, 15, true), CTabList::Attach::SidePage);
    EXPECT_EQ(list.TabOfProcess(14), std::optional<std::size_t>(1));
    EXPECT_EQ(list.TabOfProcess(13), std::optional<std::size_t>(0));
    // The side page and unknown processes have no tab.
    EXPECT_EQ(list.TabOfProcess(15), std::nullopt);
    EXPECT_EQ(list.TabOfProcess(0), std::nullopt);
    // Removing the first tab moves process 14 from index 1 to 0. An index is therefore stale after
    // a removal and has to be looked up again by process.
    ASSERT_TRUE(list.RemoveTab(0));
    EXPECT_EQ(list.TabOfProcess(14), std::optional<std::size_t>(0));
}

}  // namespace
