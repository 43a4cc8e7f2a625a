// The game window's frame in this process, attached to a scripted peer window in another.
#include "GameTestUtil.h"

#include "gamewnd/MainFrame.h"
#include "gamewnd/MainFrameTestAccess.h"
#include "framework/ComOwners.h"
#include "protocol/Messages.h"
#include "webhost/BrowserHostTestAccess.h"

#include <mshtmhst.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

const wchar_t kGamePage[] = L"http://127.0.0.1:1/s3/game.aspx";
const wchar_t kWebGamePage[] = L"http://127.0.0.1:1/webgame/";
const wchar_t kSiblingSite[] = L"http://127.0.0.1:1/site/";
// Repeat count 1 and scan code 0x3F, as a keyboard sends F5, which sets it apart from
// kSelfRequestLParam.
constexpr long long kTypedF5 = 0x003F0001;

// What the frame asked of its services. The fixture owns it, so the record survives a frame's end
// and adds up over several frames in one test unless the test clears it.
struct CCalls {
    GameHotkeys keys;  // what LoadHotkeys hands out
    int nLoads = 0;
    std::vector<unsigned long long> mutes;
    int nDrops = 0;
    std::vector<std::tuple<HWND, std::wstring, std::wstring>> favourites;
    std::vector<std::tuple<HWND, std::wstring, std::wstring>> enters;
};

// Stands in for the launcher's services and does nothing but write each call down. The frame owns
// this object while m_calls belongs to the fixture, so the tests can read the calls after the
// frame has taken this object with it.
class CRecordingServices : public CGameWindowServices {
public:
    explicit CRecordingServices(CCalls& calls) : m_calls(calls) {}
    GameHotkeys LoadHotkeys() override
    {
        ++m_calls.nLoads;
        return m_calls.keys;
    }
    void ApplyMute(unsigned long long nState) override { m_calls.mutes.push_back(nState); }
    void DropCachedLoader() override { ++m_calls.nDrops; }
    void OpenFavourites(HWND hOwner, const std::wstring& title, const std::wstring& url) override
    {
        m_calls.favourites.emplace_back(hOwner, title, url);
    }
    void EnterGame(HWND hOwner, const EnterGameRequest& r, const CQuestionContext&) override
    {
        m_calls.enters.emplace_back(hOwner, r.strName, r.strSiteAddress);
    }

private:
    CCalls& m_calls;
};

class GameFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_ole.Initialized());
        ASSERT_TRUE(m_peer.Start());
    }
    void TearDown() override
    {
        // The frame goes first, while its peer window and COM are still there.
        m_pFrame.reset();
        // A quit the frame's watchdog posted must not reach the next test.
        PumpFor(0);
    }

    // The frame gets pointers to m_strTitle and m_strUrl, so a test may change the texts after
    // this call and the frame sees the new ones. The peer handle is a parameter so that a test can
    // pass one that names no window.
    bool CreateFrame(const wchar_t* pszGameAddress, HWND hPeer)
    {
        CGameWindowState state;
        state.hPeerWindow = hPeer;
        state.strGameAddress = pszGameAddress;
        state.strWebGamePageAddress = kWebGamePage;
        state.strSiblingSiteAddress = kSiblingSite;
        state.pPageTitle = &m_strTitle;
        state.pPageUrl = &m_strUrl;
        m_pFrame = std::make_unique<CMainFrame>(std::move(state), std::make_unique<CRecordingServices>(m_calls));
        return m_pFrame->Create();
    }
    bool CreateFrame(const wchar_t* pszGameAddress = kGamePage) { return CreateFrame(pszGameAddress, m_peer.Window()); }

    HWND Frame() const { return m_pFrame->GetSafeHwnd(); }
    void Post(UINT uMsg, WPARAM wParam, LPARAM lParam, DWORD pumpMs = 100)
    {
        ::PostMessageW(Frame(), uMsg, wParam, lParam);
        PumpFor(pumpMs);
    }

    // The order matters: members are destroyed from the last to the first, so the frame goes
    // before the strings and calls it refers to, and COM ends last.
    COleScope m_ole;
    CGamePeer m_peer;
    CCalls m_calls;
    std::wstring m_strTitle;
    std::wstring m_strUrl;
    std::unique_ptr<CMainFrame> m_pFrame;
};

// Must match the peer's own log format, a decimal handle and then the flag: handle 0x20084 with
// flag 1 gives "attach 131204 1".
std::string AttachLine(HWND hFrame, int nFlag)
{
    std::ostringstream line;
    line << "attach " << reinterpret_cast<std::intptr_t>(hFrame) << " " << nFlag;
    return line.str();
}

TEST_F(GameFrame, AnnouncesItselfAndBecomesTheChildOfItsPeer)
{
    // The address alone decides the kind of window: the web game page is announced with flag 1 and
    // counts as a side page, the game page with 0.
    for (const auto& [pszAddress, nFlag] : {std::pair{kGamePage, 0}, std::pair{kWebGamePage, 1}}) {
        ASSERT_TRUE(CreateFrame(pszAddress));
        EXPECT_EQ(m_peer.WaitForLine(AttachLine(Frame(), nFlag)), AttachLine(Frame(), nFlag));
        EXPECT_EQ(::GetAncestor(Frame(), GA_PARENT), m_peer.Window());
        const LONG_PTR style = ::GetWindowLongPtrW(Frame(), GWL_STYLE);
        const LONG_PTR exStyle = ::GetWindowLongPtrW(Frame(), GWL_EXSTYLE);
        EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0);
        EXPECT_EQ(exStyle & (WS_EX_CLIENTEDGE | WS_EX_APPWINDOW), 0);
        EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
        // Hidden and 10 x 10 until its page has loaded; the view fills it.
        EXPECT_FALSE(::IsWindowVisible(Frame()));
        RECT rc{};
        ::GetWindowRect(Frame(), &rc);
        EXPECT_EQ(rc.right - rc.left, 10);
        EXPECT_EQ(rc.bottom - rc.top, 10);
        HWND hView = CMainFrameTestAccess::View(*m_pFrame).GetSafeHwnd();
        EXPECT_EQ(::GetParent(hView), Frame());
        EXPECT_EQ(::GetWindowLongPtrW(hView, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        EXPECT_EQ(m_pFrame->IsSidePage(), nFlag == 1);
        // What the browser is told: a game page without border and scroll bars, the side page with
        // the browser's own.
        CComPtr<IUnknown> site(CBrowserHostTestAccess::AddRefSite(CMainFrameTestAccess::View(*m_pFrame).Browser()));
        CComPtr<IDocHostUIHandler> ui;
        ASSERT_EQ(site.QueryInterface(ui), S_OK);
        DOCHOSTUIINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_EQ(ui->GetHostInfo(&info), S_OK);
        EXPECT_EQ(info.dwFlags,
                  nFlag == 1 ? 0u : static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));
        // Both references are released before the frame is destroyed, so that the test does not
        // keep the browser's site alive beyond it.
        ui.Reset();
        site.Reset();
        EXPECT_EQ(g_pGameView, &CMainFrameTestAccess::View(*m_pFrame));
        m_pFrame.reset();
        EXPECT_EQ(g_pGameView, nullptr);
    }
    // One load for each of the two frames.
    EXPECT_EQ(m_calls.nLoads, 2);
}

TEST_F(GameFrame, WithoutAPeerWindowItNeitherAnnouncesNorMovesAndItsWatchdogQuits)
{
    const ULONGLONG start = ::GetTickCount64();
    // The handle stands for a window that does not exist. The fixture's peer still runs, so its
    // log can show that nothing was announced to it either.
    ASSERT_TRUE(CreateFrame(kGamePage, reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x7FFF0))));
    EXPECT_EQ(::GetAncestor(Frame(), GA_PARENT), ::GetDesktopWindow());
    bool bQuit = false;
    // The loop allows 3 seconds so that a late quit is told apart from none; the check after it
    // demands less than 1.5 seconds.
    while (!bQuit && ::GetTickCount64() - start < 3000)
        bQuit = PumpFor(20);
    EXPECT_TRUE(bQuit);
    EXPECT_LT(::GetTickCount64() - start, 1500u);
    for (const std::string& line : m_peer.Lines())
        EXPECT_EQ(line.rfind("attach", 0), std::string::npos) << line;
}

TEST_F(GameFrame, AppliesTheFirstMuteStateWhateverItIsThenOnlyChanges)
{
    ASSERT_TRUE(CreateFrame());
    for (WPARAM state : {1, 1, 1, 0, 0, 1})
        ::PostMessageW(Frame(), UM_SETMUTE, state, 0);
    PumpFor(100);
    // The first 1 is applied because nothing came before it, its repeats are dropped, and then the
    // changes to 0 and back to 1 go through.
    EXPECT_EQ(m_calls.mutes, (std::vector<unsigned long long>{1, 0, 1}));

    // A new frame remembers nothing of the old one's state, so its first 0 is applied too,
    // although it asks for no mute.
    m_pFrame.reset();
    m_calls.mutes.clear();
    ASSERT_TRUE(CreateFrame());
    for (WPARAM state : {0, 0, 1})
        ::PostMessageW(Frame(), UM_SETMUTE, state, 0);
    PumpFor(100);
    EXPECT_EQ(m_calls.mutes, (std::vector<unsigned long long>{0, 1}));
}

TEST_F(GameFrame, ReloadedSwitchKeyIsForwardedToThePeer)
{
    ASSERT_TRUE(CreateFrame());
    // Not loaded yet: the key is the game's.
    Post(WM_KEYDOWN, VK_TAB, 0x000F0001);
    // Changing the keys has no effect by itself; the frame takes them over when the reload message
    // makes it call LoadHotkeys a second time.
    m_calls.keys.switchKey = HotkeyDef{VK_TAB, 0};
    Post(UM_RELOADHOTKEYS, 0, 0);
    EXPECT_EQ(m_calls.nLoads, 2);
    Post(WM_KEYDOWN, VK_TAB, 0x000F0001);
    Post(WM_KEYDOWN, VK_TAB, kSelfRequestLParam);  // the launcher's own request is never the key
    // 256 is WM_KEYDOWN, 9 is VK_TAB and 983041 is 0x000F0001, so the key reaches the peer with
    // its lParam unchanged.
    EXPECT_EQ(m_peer.WaitForLine("key "), "key 256 9 983041");
    // Gives a key forwarded by mistake time to reach the log; the count of 1 then rules out both
    // the Tab before the reload and the launcher's own request.
    PumpFor(200);
    int nKeys = 0;
    for (const std::string& line : m_peer.Lines())
        nKeys += line.rfind("key ", 0) == 0;
    EXPECT_EQ(nKeys, 1);
}

TEST_F(GameFrame, CtrlDOpensTheFavouritesWithThePagesTitleAndAddress)
{
    ASSERT_TRUE(CreateFrame());
    m_strTitle = L"三国 - 第3服";
    m_strUrl = L"http://s3.tessaly.example.com/game.aspx?u=alice";
    Post(WM_CHAR, 4, 0x00200001);
    Post(WM_CHAR, 4, 0x00000001);  // character 4 without Ctrl's marks
    ASSERT_EQ(m_calls.favourites.size(), 1u);
    // The dialog's owner is the main window, not the frame inside it.
    EXPECT_EQ(std::get<0>(m_calls.favourites[0]), m_peer.Window());
    EXPECT_EQ(std::get<1>(m_calls.favourites[0]), m_strTitle);
    EXPECT_EQ(std::get<2>(m_calls.favourites[0]), m_strUrl);
}

TEST_F(GameFrame, F5RefreshesUnlessTheHookAlreadyTookIt)
{
    ASSERT_TRUE(CreateFrame());
    Post(WM_KEYDOWN, VK_F5, kTypedF5);
    EXPECT_EQ(m_calls.nDrops, 1);

    // With F5 as the boss key, a typed F5 belongs to the hook and must not refresh as well, so the
    // count stays at 1. A request marked with kSelfRequestLParam was never typed and still
    // refreshes.
    m_calls.keys.boss = HotkeyDef{VK_F5, 0};
    Post(UM_RELOADHOTKEYS, 0, 0);
    Post(WM_KEYDOWN, VK_F5, kTypedF5);
    EXPECT_EQ(m_calls.nDrops, 1);
    Post(WM_KEYDOWN, VK_F5, kSelfRequestLParam);  // the menu's refresh
    EXPECT_EQ(m_calls.nDrops, 2);
}

TEST_F(GameFrame, CloseRequestEndsTheFrame)
{
    ASSERT_TRUE(CreateFrame());
    HWND hFrame = Frame();
    ::SetParent(hFrame, nullptr);
    Post(WM_SYSCOMMAND, SC_CLOSE, 0, 300);
    EXPECT_FALSE(::IsWindow(hFrame));
}

TEST_F(GameFrame, CloseRequestRemovesABrowserMessageBoxThatWouldHoldItUp)
{
    ASSERT_TRUE(CreateFrame());
    // Both windows have the dialog class and differ in their title, so the test shows that the
    // title decides which one is removed.
    HWND hOther =
        ::CreateWindowExW(0, L"#32770", L"其他窗口", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND hBox =
        ::CreateWindowExW(0, L"#32770", L"来自网页的消息", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hBox && hOther);
    // The close request as the loop offers it; its processing is held up, as by a page's box.
    MSG msg{Frame(), WM_SYSCOMMAND, SC_CLOSE, 0, 0, {}};
    // FALSE lets the message go on to normal handling. The box is still there right after the call
    // and must vanish while messages are pumped; the frame stays because this message is never
    // dispatched.
    EXPECT_FALSE(m_pFrame->PreTranslateMessage(&msg));
    EXPECT_TRUE(::IsWindow(hBox));
    PumpFor(400);
    EXPECT_FALSE(::IsWindow(hBox));
    EXPECT_TRUE(::IsWindow(hOther));
    EXPECT_TRUE(::IsWindow(Frame()));
    ::DestroyWindow(hOther);
}

TEST_F(GameFrame, EnterGameRequestsAreTakenFromTheBrowserAndCancelled)
{
    ASSERT_TRUE(CreateFrame());
    // Three requests: the first brings its own site address, the second has a path for a name and
    // is refused, and the third falls back to the sibling site. The pauses let each navigation be
    // handled before the next replaces it.
    CMainFrameTestAccess::View(*m_pFrame).Navigate(L"app://entergame|demo/|http://hall.example.net/get");
    PumpFor(300);
    CMainFrameTestAccess::View(*m_pFrame).Navigate(L"app://entergame|..\\\\x");
    PumpFor(300);
    CMainFrameTestAccess::View(*m_pFrame).Navigate(L"app://entergame|hall");
    PumpFor(300);
    ASSERT_EQ(m_calls.enters.size(), 2u);
    EXPECT_EQ(m_calls.enters[0],
              std::make_tuple(m_peer.Window(), std::wstring(L"Demo"), std::wstring(L"http://hall.example.net/get")));
    EXPECT_EQ(m_calls.enters[1], std::make_tuple(m_peer.Window(), std::wstring(L"Hall"), std::wstring(kSiblingSite)));
    EXPECT_EQ(CMainFrameTestAccess::View(*m_pFrame).Browser().LocationUrl().rfind(L"app:", 0), std::wstring::npos);
}

// Unlike PumpFor, returns as soon as the quit is seen, within about 10 ms, so that callers can
// measure when it came.
bool QuitWithin(DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + ms;
    while (::GetTickCount64() < end) {
        if (PumpFor(10))
            return true;
    }
    return false;
}

TEST(PeerWatchdog, QuitsWhenThePeerWindowGoesWhileItsProcessLivesAndNotOnceStopped)
{
    for (bool bStop : {false, true}) {
        // The peer is a window of this very process, so only the window can vanish and the end of
        // a process cannot be what the watchdog notices.
        HWND hPeer =
            ::CreateWindowExW(0, L"STATIC", L"peer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hPeer, nullptr);
        CPeerWatchdog watchdog;
        ASSERT_TRUE(watchdog.Start(hPeer, 800));
        // While the window lives there must be no quit, even after more than the 800 given to
        // Start.
        EXPECT_FALSE(QuitWithin(900));
        if (bStop)
            watchdog.Stop();
        const ULONGLONG gone = ::GetTickCount64();
        ::DestroyWindow(hPeer);
        if (bStop) {
            EXPECT_FALSE(QuitWithin(1200));
        } else {
            EXPECT_TRUE(QuitWithin(2000));
            EXPECT_LT(::GetTickCount64() - gone, 1000u);
        }
    }
}

}  // namespace
