#include "PeerProcess.h"
#include "PeerProtocol.h"

#include "protocol/GameProcess.h"

#include <gtest/gtest.h>

namespace {

// The peer's report as fields: its argument vector, then show=, pid=, mode= and tabs=; it reaches
// this window only through the PeerWindow it resolved. (Wine does not apply a
// priority class given at creation, so IDLE_PRIORITY_CLASS cannot be seen here.)
std::vector<std::wstring> OnlyReport(const CReportWnd& wnd)
{
    return wnd.m_arrTexts.size() == 1 ? SplitFields(wnd.m_arrTexts[0]) : std::vector<std::wstring>{};
}

// A folder with a blank in its name, holding a copy of the peer program.
class CPeerCopy {
public:
    CPeerCopy()
    {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        m_strFolder = std::wstring(temp) + L"Kavrin Peer " + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(m_strFolder.c_str(), nullptr);
        m_strPath = m_strFolder + L"\\messages_peer.exe";
        m_bCopied = ::CopyFileW(PeerPath().c_str(), m_strPath.c_str(), FALSE) != 0;
    }
    ~CPeerCopy()
    {
        ::DeleteFileW(m_strPath.c_str());
        ::RemoveDirectoryW(m_strFolder.c_str());
    }
    std::wstring m_strFolder;
    std::wstring m_strPath;
    bool m_bCopied = false;
};

}  // namespace

TEST(SpawnGameProcess, ChildReadsNewgmWindowAndTabCountAndOnlyTheNewestIsKept)
{
    CReportWnd wnd;
    ASSERT_TRUE(wnd.GetSafeHwnd());
    const std::wstring window = L"/" + HandleText(wnd);
    COwnedHandle pending;
    ASSERT_TRUE(SpawnGameProcessFrom(PeerPath(), wnd, 2, pending));
    ASSERT_TRUE(PumpUntilSignalled(pending.Get(), kPeerTimeoutMs));
    const std::vector<std::wstring> expected{PeerPath(),
                                             L"/newgm",
                                             window,
                                             L"/2",
                                             L"show=" + std::to_wstring(SW_SHOWNORMAL),
                                             L"pid=" + std::to_wstring(::GetProcessId(pending.Get())),
                                             L"mode=6",
                                             L"tabs=2"};
    EXPECT_EQ(OnlyReport(wnd), expected);

    wnd.m_arrTexts.clear();
    HANDLE first = pending.Get();
    ASSERT_TRUE(SpawnGameProcessFrom(PeerPath(), wnd, 3, pending));
    EXPECT_NE(pending.Get(), first);
    EXPECT_FALSE(IsOpenHandle(first));
    ASSERT_TRUE(PumpUntilSignalled(pending.Get(), kPeerTimeoutMs));
    const auto report = OnlyReport(wnd);
    ASSERT_EQ(report.size(), 8u);
    EXPECT_EQ(report[3], L"/3");
    EXPECT_EQ(report[7], L"tabs=3");
    EXPECT_EQ(report[5], L"pid=" + std::to_wstring(::GetProcessId(pending.Get())));
}

TEST(SpawnGameProcess, FailedStartLeavesThePendingChildAsItWas)
{
    CReportWnd wnd;
    COwnedHandle pending(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE before = pending.Get();
    EXPECT_FALSE(SpawnGameProcessFrom(L"C:\\no such folder\\Kavrin.exe", wnd, 0, pending));
    EXPECT_FALSE(SpawnGameProcessFrom(L"C:\\bad\"quote.exe", wnd, 0, pending));
    EXPECT_EQ(pending.Get(), before);
    EXPECT_TRUE(IsOpenHandle(before));
}

// The peer, copied under a path with a blank, plays the main window: it starts its own executable
// and passes the child's report on here.
TEST(SpawnGameProcess, StartsTheRunningExecutableUnderItsQuotedPath)
{
    CPeerCopy copy;
    ASSERT_TRUE(copy.m_bCopied);
    CReportWnd wnd;
    CPeerProcess main;
    ASSERT_TRUE(main.Start(L"spawn " + HandleText(wnd) + L" 0", nullptr, copy.m_strPath));
    ASSERT_EQ(main.WaitForExit(), 0u);
    const auto report = OnlyReport(wnd);
    ASSERT_EQ(report.size(), 10u);
    ASSERT_EQ(report[0].rfind(L"main=", 0), 0u);
    EXPECT_EQ(report[1], L"exe=" + copy.m_strPath);
    EXPECT_EQ(report[2], copy.m_strPath);
    EXPECT_EQ(report[3], L"/newgm");
    EXPECT_EQ(report[4], L"/" + report[0].substr(5));
    EXPECT_EQ(report[5], L"/0");
    EXPECT_EQ(report[8], L"mode=6");
    EXPECT_EQ(report[9], L"tabs=0");
}
