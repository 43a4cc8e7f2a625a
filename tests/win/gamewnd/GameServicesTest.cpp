// The game window with the launcher's own services: Ctrl+D opens the real favourites dialog with
// the page's title and writes the page's address; a page's request starts an installed sibling,
// and its download question ends without an answer when the tab closes or the launcher ends.
#include "GameTestUtil.h"

#include "pages/HtmlPageIds.h"
#include "gamewnd/MainFrame.h"
#include "gamewnd/MainFrameTestAccess.h"
#include "framework/ComOwners.h"
#include "store/StorePaths.h"
#include "ui/MessageBoxIds.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t kPage[] = L"http://127.0.0.1:1/s3/game.aspx";

// Passes the frame no services of its own, which leaves it with the launcher's, and returns null
// when Create fails. The state takes the addresses of title and url, not their text, so both
// strings must outlive the frame; the tests declare them before it.
std::unique_ptr<CMainFrame> RealFrame(HWND hPeer, std::wstring& title, std::wstring& url,
                                      const std::wstring& site = L"http://127.0.0.1:1/site/")
{
    CGameWindowState state;
    state.hPeerWindow = hPeer;
    state.strGameAddress = kPage;
    state.strWebGamePageAddress = L"http://127.0.0.1:1/webgame/";
    state.strSiblingSiteAddress = site;
    state.pPageTitle = &title;
    state.pPageUrl = &url;
    auto pFrame = std::make_unique<CMainFrame>(std::move(state));
    return pFrame->Create() ? std::move(pFrame) : nullptr;
}

// What the favourites dialog showed, read while it runs its modal loop; then its OK.
std::wstring g_shownName;

// A thread timer calls this from whichever message loop the thread is running, so it also runs
// inside the dialog's modal loop, while the test itself is held up there. Ticks before the dialog
// is visible find nothing and leave the timer running; the first one that finds it stops the
// timer, so the dialog is answered once.
void CALLBACK AnswerFavourites(HWND, UINT, UINT_PTR nId, DWORD)
{
    HWND hDlg = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM p) -> BOOL {
            if (::GetDlgItem(h, IDC_FAV_NAME) && ::IsWindowVisible(h)) {
                *reinterpret_cast<HWND*>(p) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&hDlg));
    if (!hDlg)
        return;
    ::KillTimer(nullptr, nId);
    wchar_t name[256] = {};
    ::GetDlgItemTextW(hDlg, IDC_FAV_NAME, name, 256);
    // Kept in a global, since a timer procedure gets no pointer from its caller. OK is posted
    // rather than sent, so this callback returns before the dialog starts to close.
    g_shownName = name;
    ::PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDOK)));
}

// The process id in the title gives each run its own file in the user's favourites folder, and a
// file of that name is deleted both before and after.
TEST(GameServices, CtrlDSavesThePageAsAFavouriteUnderItsTitle)
{
    COleScope ole;
    CGamePeer peer;
    ASSERT_TRUE(peer.Start());
    std::wstring title = L"三国 第3服 " + std::to_wstring(::GetCurrentProcessId());
    std::wstring url = L"http://s3.tessaly.example.com/game.aspx?u=alice";
    auto pFrame = RealFrame(peer.Window(), title, url);
    ASSERT_TRUE(pFrame);
    wchar_t folder[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_FAVORITES, nullptr, SHGFP_TYPE_CURRENT, folder)));
    const std::wstring file = std::wstring(folder) + L"\\" + title + L".url";
    ::DeleteFileW(file.c_str());

    g_shownName.clear();
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 100, AnswerFavourites);
    ::PostMessageW(*pFrame, WM_CHAR, 4, 0x00200001);
    // The posted character 4, which Ctrl+D types, is handled in here with the dialog's modal loop
    // nested inside, so this returns only after the dialog has been answered, even if that takes
    // longer than 1500 ms.
    PumpFor(1500);
    ::KillTimer(nullptr, nTimer);
    EXPECT_EQ(g_shownName, title);
    std::ifstream in(file.c_str(), std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("URL=http://s3.tessaly.example.com/game.aspx?u=alice"), std::string::npos) << text;
    // Windows refuses to delete the file while the stream holds it open.
    in.close();
    ::DeleteFileW(file.c_str());
}

TEST(GameServices, InstalledSiblingProgramIsStartedForItsPage)
{
    COleScope ole;
    PathText folder = {};
    ASSERT_TRUE(InstallFolder(folder));
    ::SHCreateDirectoryExW(nullptr, folder, nullptr);
    const std::wstring name = L"Kavrinsibling" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring program = std::wstring(folder) + L"\\" + name + L".exe";
    const std::wstring marker = program + L".ran";
    ::DeleteFileW(marker.c_str());
    ASSERT_TRUE(::CopyFileW(BesideTest(L"game_peer.exe").c_str(), program.c_str(), FALSE));

    std::wstring title, url;
    auto pFrame = RealFrame(nullptr, title, url);
    ASSERT_TRUE(pFrame);
    // The page names it in lower case; a browser may add a "/".
    std::wstring request = L"app://entergame|k" + name.substr(1) + L"/";
    CMainFrameTestAccess::View(*pFrame).Navigate(request.c_str());
    const ULONGLONG end = ::GetTickCount64() + kGameTestTimeoutMs;
    while (::GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetTickCount64() < end)
        PumpFor(50);
    EXPECT_NE(::GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
    pFrame.reset();
    PumpFor(0);
    ::DeleteFileW(marker.c_str());
    // A program file cannot be deleted while it runs, and the marker appears before the sibling
    // has ended, so deletion is tried for up to about 5 seconds.
    for (int i = 0; i < 50 && !::DeleteFileW(program.c_str()); ++i)
        ::Sleep(100);
}

// Counts the starts of a copied peer program: each run appends one line "ran", so a marker with
// two such lines gives 2. A missing marker reads as empty text and gives 0.
int RunCount(const std::wstring& marker)
{
    std::ifstream in(marker.c_str(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0;
    for (size_t at = 0; (at = text.find("ran", at)) != std::string::npos; at += 3)
        ++n;
    return n;
}

// A page may name the launcher itself: every game window would start another launcher. And a
// page repeating its request starts the program once.
TEST(GameServices, NeverTheLaunchersOwnProgramsAndOneStartPerInterval)
{
    COleScope ole;
    PathText folder = {};
    ASSERT_TRUE(InstallFolder(folder));
    ::SHCreateDirectoryExW(nullptr, folder, nullptr);
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring running = self;
    running = running.substr(running.find_last_of(L'\\') + 1);
    // Drops the four characters of .exe after the directory has gone: C:\t\tests.exe becomes
    // tests. The name of the process now running is thus tried as well.
    running = running.substr(0, running.size() - 4);
    const std::wstring sibling = L"Repeated" + std::to_wstring(::GetCurrentProcessId());
    // Only the last name may start. A copy of the peer program is placed under each name, so one
    // that was let through would leave a marker instead of failing for want of a file.
    std::vector<std::wstring> names = {L"Kavrin", L"NewKavrin", L"OldKavrin", running, sibling};
    for (const std::wstring& name : names) {
        const std::wstring program = std::wstring(folder) + L"\\" + name + L".exe";
        ::DeleteFileW((program + L".ran").c_str());
        ASSERT_TRUE(::CopyFileW(BesideTest(L"game_peer.exe").c_str(), program.c_str(), FALSE));
    }

    std::wstring title, url;
    auto pFrame = RealFrame(nullptr, title, url);
    ASSERT_TRUE(pFrame);
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (const std::wstring& name : names) {
            const std::wstring request = L"app://entergame|" + name;
            CMainFrameTestAccess::View(*pFrame).Navigate(request.c_str());
            PumpFor(50);
        }
    }
    const std::wstring siblingMarker = std::wstring(folder) + L"\\" + sibling + L".exe.ran";
    const ULONGLONG end = ::GetTickCount64() + kGameTestTimeoutMs;
    while (RunCount(siblingMarker) == 0 && ::GetTickCount64() < end)
        PumpFor(50);
    // The wait above ends at the first start; one more second lets a second start leave its mark
    // before the count.
    PumpFor(1000);
    EXPECT_EQ(RunCount(siblingMarker), 1);
    for (const std::wstring& name : names) {
        const std::wstring program = std::wstring(folder) + L"\\" + name + L".exe";
        if (name != sibling) {
            EXPECT_EQ(RunCount(program + L".ran"), 0) << testing::PrintToString(name);
        }
    }
    pFrame.reset();
    PumpFor(0);
    for (const std::wstring& name : names) {
        const std::wstring program = std::wstring(folder) + L"\\" + name + L".exe";
        ::DeleteFileW((program + L".ran").c_str());
        for (int i = 0; i < 50 && !::DeleteFileW(program.c_str()); ++i)
            ::Sleep(100);
    }
}

// The download question while it is up: a visible dialog of this thread with the box's buttons.
HWND QuestionBox()
{
    HWND hBox = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM p) -> BOOL {
            if (::GetDlgItem(h, IDC_MSGBOX_SECOND) && ::IsWindowVisible(h)) {
                *reinterpret_cast<HWND*>(p) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&hBox));
    return hBox;
}

// What happens while the question is up: the tab's close request, or the end of the main window's
// process; later the player would answer 取消 to a box still up.
struct CInterruption {
    HWND hFrame = nullptr;
    CGamePeer* pPeerToEnd = nullptr;
    bool bInterrupted = false;
    bool bBoxLeftToAnswer = false;
};
// Shared by the test and the two timer procedures, which cannot be handed a pointer; the test sets
// it anew for each round.
CInterruption g_interruption;

// Runs once, 3 seconds after the interruption. A box still up by then fails the test through the
// flag, and pressing its second button frees the test from the modal loop, which could otherwise
// hold it for good.
void CALLBACK AnswerCancel(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    if (HWND hBox = QuestionBox()) {
        g_interruption.bBoxLeftToAnswer = true;
        ::PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDC_MSGBOX_SECOND, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hBox, IDC_MSGBOX_SECOND)));
    }
}

// Ticks until the question is visible, then interrupts it once, by ending the peer process or by
// asking the frame to close, and sets the late answer as a fallback.
void CALLBACK InterruptQuestion(HWND, UINT, UINT_PTR nId, DWORD)
{
    if (!QuestionBox())
        return;
    ::KillTimer(nullptr, nId);
    g_interruption.bInterrupted = true;
    if (g_interruption.pPeerToEnd)
        g_interruption.pPeerToEnd->Kill();
    else
        ::PostMessageW(g_interruption.hFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
    ::SetTimer(nullptr, 0, 3000, AnswerCancel);
}

// The answer leads nowhere: the declined branch would open the sibling site, here a program that
// leaves its mark, after the frame (and the control whose event asked) had gone.
TEST(GameServices, DownloadQuestionEndsUnansweredWhenTheTabClosesOrTheLauncherEnds)
{
    PathText folder = {};
    ASSERT_TRUE(InstallFolder(folder));
    ::SHCreateDirectoryExW(nullptr, folder, nullptr);
    const std::wstring site =
        std::wstring(folder) + L"\\SiteStandIn" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
    const std::wstring marker = site + L".ran";
    ASSERT_TRUE(::CopyFileW(BesideTest(L"game_peer.exe").c_str(), site.c_str(), FALSE));
    // No program is installed under this name, which is what brings up the question.
    const std::wstring request = L"app://entergame|Absent" + std::to_wstring(::GetCurrentProcessId());

    for (bool bLauncherEnds : {false, true}) {
        SCOPED_TRACE(bLauncherEnds ? "the launcher ends" : "the tab closes");
        ::DeleteFileW(marker.c_str());
        COleScope ole;
        CGamePeer peer;
        ASSERT_TRUE(peer.Start());
        std::wstring title, url;
        auto pFrame = RealFrame(peer.Window(), title, url, site);
        ASSERT_TRUE(pFrame);
        // Copied now, so that the window can still be asked about after the frame has closed it.
        HWND hFrame = *pFrame;
        // The two flags not listed start as false again, so the first round's result cannot reach
        // the second.
        g_interruption = CInterruption{hFrame, bLauncherEnds ? &peer : nullptr};
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, InterruptQuestion);
        CMainFrameTestAccess::View(*pFrame).Navigate(request.c_str());
        PumpFor(5000);
        ::KillTimer(nullptr, nTimer);
        // Without this check the two below would also pass if no question had ever appeared.
        EXPECT_TRUE(g_interruption.bInterrupted);
        EXPECT_FALSE(g_interruption.bBoxLeftToAnswer);
        EXPECT_EQ(::GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
        // A closing tab closes once the question has returned; a quitting launcher ends its loop.
        if (!bLauncherEnds) {
            EXPECT_FALSE(::IsWindow(hFrame));
        }
        pFrame.reset();
        PumpFor(0);
    }
    ::DeleteFileW(marker.c_str());
    for (int i = 0; i < 50 && !::DeleteFileW(site.c_str()); ++i)
        ::Sleep(100);
}

}  // namespace
