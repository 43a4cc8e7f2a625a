// The game-window modes of the real start-up: "/gmhall" in Kavrin.exe, "/newgm" after an accepted
// login in the launcher's test copy that plays the login page; both attached to a peer window of
// another process, and ended by their watchdog when that process dies.
#include "GameTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The frame may be a child of the dead peer, destroyed without a word; the watchdog must still
// end the process within about 800 ms.
constexpr ULONGLONG kEndAfterPeerMs = 1000;

std::wstring Text(HWND hWnd)
{
    wchar_t text[128] = {};
    ::GetWindowTextW(hWnd, text, 128);
    return text;
}

// The game frame of process pid once it exists (hidden and top-level while its peer is none).
HWND WaitForFrameOf(DWORD pid)
{
    const ULONGLONG end = ::GetTickCount64() + kGameTestTimeoutMs;
    while (::GetTickCount64() < end) {
        for (HWND h = nullptr; (h = ::FindWindowExW(nullptr, h, L"KavrinGameFrame", nullptr)) != nullptr;) {
            DWORD owner = 0;
            if (::GetWindowThreadProcessId(h, &owner) && owner == pid)
                return h;
        }
        PumpFor(10);
    }
    return nullptr;
}

// Milliseconds from the peer's death to the end of process, or ULLONG_MAX when it lives on.
ULONGLONG MsToEndAfterKill(CGamePeer& peer, HANDLE process)
{
    peer.Kill();
    const ULONGLONG dead = ::GetTickCount64();
    if (::WaitForSingleObject(process, kGameTestTimeoutMs) != WAIT_OBJECT_0)
        return ~0ull;
    return ::GetTickCount64() - dead;
}

// A game process the test leaves running (after a failure) is ended with it.
class CEndsWithTest {
public:
    explicit CEndsWithTest(HANDLE h) : m_h(h) {}
    CEndsWithTest(const CEndsWithTest&) = delete;
    CEndsWithTest& operator=(const CEndsWithTest&) = delete;
    ~CEndsWithTest()
    {
        if (m_h && ::WaitForSingleObject(m_h, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(m_h, 99);
    }

private:
    HANDLE m_h;
};

std::string AttachPrefix()
{
    return "attach ";
}

TEST(GameModes, HallWindowAttachesAsTheWebGamePageAndEndsWithItsPeer)
{
    CGamePeer peer;
    ASSERT_TRUE(peer.Start());
    const std::wstring exe = BesideTest(L"..\\..\\..\\Kavrin.exe");
    COwnedHandle game =
        StartProcess(exe, L"/gmhall /" + std::to_wstring(reinterpret_cast<std::intptr_t>(peer.Window())));
    ASSERT_TRUE(game);
    CEndsWithTest guard(game.Get());
    const std::string attach = peer.WaitForLine(AttachPrefix());
    ASSERT_FALSE(attach.empty());
    // Without a login the game address is the web-game page: the side-page flag.
    EXPECT_EQ(attach.substr(attach.size() - 2), " 1");
    HWND hFrame = HandleFromText(attach.substr(7, attach.find(' ', 7) - 7));
    const ULONGLONG end = ::GetTickCount64() + kGameTestTimeoutMs;
    while (::GetAncestor(hFrame, GA_PARENT) != peer.Window() && ::GetTickCount64() < end)
        PumpFor(10);
    EXPECT_EQ(::GetAncestor(hFrame, GA_PARENT), peer.Window());
    EXPECT_EQ(Text(hFrame), L"Morvane - Tessaly");
    EXPECT_FALSE(::IsWindowVisible(hFrame));
    EXPECT_LT(MsToEndAfterKill(peer, game.Get()), kEndAfterPeerMs);
}

TEST(GameModes, HallWindowWhosePeerNeverWasAWindowEndsByItself)
{
    CGamePeer unused;
    const std::wstring exe = BesideTest(L"..\\..\\..\\Kavrin.exe");
    COwnedHandle game = StartProcess(exe, L"/gmhall /1");
    ASSERT_TRUE(game);
    CEndsWithTest guard(game.Get());
    HWND hFrame = WaitForFrameOf(::GetProcessId(game.Get()));
    ASSERT_NE(hFrame, nullptr);
    const ULONGLONG seen = ::GetTickCount64();
    EXPECT_EQ(::GetAncestor(hFrame, GA_PARENT), ::GetDesktopWindow());
    ASSERT_EQ(::WaitForSingleObject(game.Get(), kGameTestTimeoutMs), WAIT_OBJECT_0);
    EXPECT_LT(::GetTickCount64() - seen, kEndAfterPeerMs);
}

TEST(GameModes, AcceptedLoginBecomesAGameTabOfThePeerAndEndsWithIt)
{
    CGamePeer peer;
    ASSERT_TRUE(peer.Start());
    const std::wstring script = BesideTest(L"game-login-steps.txt");
    const std::wstring report = BesideTest(L"game-login-report.txt");
    {
        std::ofstream out(script.c_str(), std::ios::binary);
        out << "nav app://loadgame|S3\xE6\x9C\x8D-X\xE3\x80\x8B"
               "abcdef-alice|http://s3.tessaly.example.com/game.aspx\n";
    }
    ::DeleteFileW(report.c_str());
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_SCRIPT", script.c_str());
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_REPORT", report.c_str());
    const std::wstring exe = BesideTest(L"..\\login\\kavrin_page_player.exe");
    COwnedHandle game =
        StartProcess(exe, L"/newgm /" + std::to_wstring(reinterpret_cast<std::intptr_t>(peer.Window())) + L" /0");
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_SCRIPT", nullptr);
    ::SetEnvironmentVariableW(L"KAVRIN_PAGE_REPORT", nullptr);
    ASSERT_TRUE(game);
    CEndsWithTest guard(game.Get());
    // "3服-abcd-alice": 13 characters and the terminator.
    EXPECT_EQ(peer.WaitForLine("title "), "title 14");
    const std::string attach = peer.WaitForLine(AttachPrefix());
    ASSERT_FALSE(attach.empty());
    EXPECT_EQ(attach.substr(attach.size() - 2), " 0");
    HWND hFrame = HandleFromText(attach.substr(7, attach.find(' ', 7) - 7));
    const ULONGLONG end = ::GetTickCount64() + kGameTestTimeoutMs;
    while (::GetAncestor(hFrame, GA_PARENT) != peer.Window() && ::GetTickCount64() < end)
        PumpFor(10);
    EXPECT_EQ(::GetAncestor(hFrame, GA_PARENT), peer.Window());
    EXPECT_LT(MsToEndAfterKill(peer, game.Get()), kEndAfterPeerMs);
    ::DeleteFileW(script.c_str());
    ::DeleteFileW(report.c_str());
}

}  // namespace
