// Drives the update's Win32 side for the end-to-end tests in tests/e2e/update, one command per run;
// prints what it saw as key=value lines (ASCII).
//
//   update_probe key <file>                  the signature's status, its own signer's key (key) and
//                                            every verified signer's (keys, comma-separated)
//   update_probe check <file> <pins|->       CheckPublisher against those keys (comma-separated hex)
//   update_probe pinned                      PinnedPublishers (this program's signers, the setting)
//   update_probe trust-root <cert.der>       adds a certificate to the machine's trusted roots
//   update_probe swap <address>              SwapInUpdate for this program's own file
//   update_probe cancel <address> <address>  the progress window cancelled mid-download, then a second one
//   update_probe check-update                CheckForUpdate without throttle, and the local key
//   update_probe progress <caller> <address> a download on a worker with a bar (and label) on this
//                                            thread, counting the messages they receive
//   update_probe hall <name>                 the game-hall download, closed once it has finished
//   update_probe notice <click|close|run>    the notice pop-up under a visible owner: its showing, the
//                                            end of it, the next one, then a click or the close button
//   update_probe notice-wait <ms>            whether the owner answers another thread while the notice
//                                            is on its way, then whether it arrives within ms
#include "../net/HandleCount.h"
#include "framework/Handles.h"
#include "store/StorePaths.h"
#include "ui/GdiplusSession.h"
#include "mainwnd/PopInfoDlg.h"
#include "mainwnd/PopInfoDlgIds.h"
#include "framework/App.h"
#include "gamewnd/DownGameDlg.h"
#include "net/HttpGet.h"
#include "update/CryptMsg.h"
#include "update/PrgsDlg.h"
#include "store/Profile.h"
#include "update/Signature.h"
#include "update/UpdateCheck.h"
#include "update/UpdateSwap.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes the whole line with one WriteFile, past the C runtime's buffer, so lines already printed
// survive if a later step ends the process abruptly.
void Print(const std::string& key, const std::string& value)
{
    const std::string line = key + "=" + value + "\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void Print(const std::string& key, unsigned long long value)
{
    Print(key, std::to_string(value));
}

// Replaces each UTF-16 unit from 0x80 up with one '?', so the length stays the same but the text
// cannot be recovered. Hex is the choice where the exact characters matter.
std::string Ascii(std::wstring_view text)
{
    std::string out;
    for (wchar_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// Two lowercase digits per byte with the leading zero kept, so 0x0a becomes "0a" and the text is
// twice as long as the key.
std::string HexOf(const PublisherKey& key)
{
    std::string out;
    for (uint8_t b : key) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", b);
        out += digits;
    }
    return out;
}

// Puts the comma before an entry once something has been written, so there is none at the end. An
// empty list gives an empty string, which prints as a key with nothing after the equals sign.
std::string HexOf(const std::vector<PublisherKey>& keys)
{
    std::string out;
    for (const PublisherKey& key : keys)
        out += (out.empty() ? "" : ",") + HexOf(key);
    return out;
}

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; a value
// outside the list falls through to "?".
const char* NameOf(PublisherCheck check)
{
    switch (check) {
    case PublisherCheck::Trusted:
        return "trusted";
    case PublisherCheck::NoPin:
        return "nopin";
    case PublisherCheck::Unsigned:
        return "unsigned";
    case PublisherCheck::BadSignature:
        return "bad";
    case PublisherCheck::OtherPublisher:
        return "other";
    case PublisherCheck::Unreadable:
        return "unreadable";
    }
    return "?";
}

const char* NameOf(SwapResult result)
{
    switch (result) {
    case SwapResult::Swapped:
        return "swapped";
    case SwapResult::NotDownloaded:
        return "notdownloaded";
    case SwapResult::Refused:
        return "refused";
    case SwapResult::NoPublisher:
        return "nopublisher";
    case SwapResult::MoveFailed:
        return "movefailed";
    }
    return "?";
}

// Prints the status as eight hex digits whatever it is, then the keys. The file stays open until
// the function returns, so the signers are read while it is held.
int Key(const wchar_t* pszPath)
{
    COwnedFile file = OpenForVerification(pszPath);
    const CSigners signers = SignersOf(file.Get(), pszPath);
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", signers.nStatus);
    Print("status", text);
    // The first key counts as the file's own when the status is accepted and there is at least one
    // signer. The emptiness test also protects front(), which must not be called on an empty
    // vector.
    const bool bOwnValid = IsAcceptedTrustStatus(signers.nStatus) && !signers.keys.empty();
    Print("key", bOwnValid ? HexOf(signers.keys.front()) : std::string());
    Print("keys", HexOf(signers.keys));
    return 0;
}

// Opens the file for verification first and then tries to write to it and rename it, since those
// attempts mean something only while that handle is open. The publisher check comes last and uses
// the same handle.
int Check(const wchar_t* pszPath, const wchar_t* pszPin)
{
    COwnedFile file = OpenForVerification(pszPath);
    // While held for verification nobody may write to the file or rename it.
    COwnedFile writer(::CreateFileW(pszPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    // The writer itself shares reading, writing and deleting, so its own sharing mode is not what
    // gets it refused.
    Print("writer_kept_out", writer ? 0 : 1);
    // The new name lies in the same folder, so the attempt is a plain rename and not a copy to
    // another volume.
    const std::wstring moved = std::wstring(pszPath) + L".moved";
    const bool bMoved = ::MoveFileExW(pszPath, moved.c_str(), 0) != FALSE;
    Print("rename_kept_out", bMoved ? 0 : 1);
    // A rename that got through is undone, because CheckPublisher below is given the original
    // path.
    if (bMoved)
        ::MoveFileExW(moved.c_str(), pszPath, 0);
    PublisherPins pins;
    // Takes one entry per turn. For "K1,K2" the comma is at 2, so "K1" is parsed and "K2" remains;
    // then no comma is found, substr with npos takes all of "K2", and the empty rest ends the
    // loop. "-" stops it at once and leaves the pins empty, and an entry that does not parse is
    // left out.
    for (std::wstring_view rest = pszPin; rest != L"-" && !rest.empty();) {
        const size_t comma = rest.find(L',');
        if (auto pin = ParsePublisherKey(rest.substr(0, comma)))
            pins.push_back(*pin);
        rest = comma == std::wstring_view::npos ? std::wstring_view() : rest.substr(comma + 1);
    }
    Print("check", NameOf(CheckPublisher(file.Get(), pszPath, pins)));
    return 0;
}

int Pinned()
{
    Print("pinned", HexOf(PinnedPublishers()));
    return 0;
}

// A test's own root joins the machine's, as an administrator would add a time-stamping
// authority's root.
int TrustRoot(const wchar_t* pszPath)
{
    COwnedFile file(::CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // One read into 64 KiB; nRead carries the certificate's real length on to the store call.
    std::vector<uint8_t> der(64 * 1024);
    DWORD nRead = 0;
    // Exit code 1 with no output means the file could not be read or the store could not be
    // opened. A failed add is reported differently, as trusted=0 with exit code 0.
    if (!file || !::ReadFile(file.Get(), der.data(), static_cast<DWORD>(der.size()), &nRead, nullptr))
        return 1;
    // Changing the machine-wide root store needs administrator rights, and the change outlives
    // this process.
    const COwnedCertStore root(
        ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root"));
    if (!root)
        return 1;
    // Replacing an existing entry lets the same certificate be added again without an error.
    const BOOL bAdded = ::CertAddEncodedCertificateToStore(root.Get(), X509_ASN_ENCODING, der.data(), nRead,
                                                           CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    Print("trusted", bAdded ? 1 : 0);
    return 0;
}

// The exit code is 0 whatever the outcome, so a caller has to read the printed name to learn
// whether the swap took place.
int Swap(const wchar_t* pszAddress)
{
    CPrgsDlg dlg;
    Print("swap", NameOf(SwapInUpdate(dlg, pszAddress)));
    return 0;
}

// Handed to the cancelling thread by address. Both pointers refer to locals of Cancel, which waits
// for the thread before they go out of scope.
struct CCancelAfter {
    CPrgsDlg* m_pDlg;
    const wchar_t* m_pszTarget;
};

// Cancels the window once part of the body has arrived, as the close button would.
DWORD WINAPI CancelWhenStarted(void* pParam)
{
    auto& cancel = *static_cast<CCancelAfter*>(pParam);
    // Polls up to 1000 times with 10 ms between, so at least ten seconds, for the window to exist
    // and the target to have a size above zero. When the time runs out the close is posted all the
    // same, so the wait has an end.
    for (int i = 0; i < 1000; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (cancel.m_pDlg->GetSafeHwnd() && ::GetFileAttributesExW(cancel.m_pszTarget, GetFileExInfoStandard, &data) &&
            data.nFileSizeLow > 0)
            break;
        ::Sleep(10);
    }
    ::PostMessageW(cancel.m_pDlg->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Compares the process's handle count at three points: after a warm-up download, after a cancelled
// one and after a further complete one. The same dialog object serves all three, which also shows
// that it can be used again after a cancel.
int Cancel(const wchar_t* pszSlow, const wchar_t* pszWhole)
{
    PathText target;
    ExeFolderPath(L"NewKavrin.exe", target);
    CPrgsDlg dlg;
    // Warm-up: WinInet keeps some handles for the process after its first request.
    dlg.SetDownload(pszWhole, target);
    Print("warm", dlg.RunDownload() == IDOK ? 1 : 0);
    // Taken after the warm-up, so handles kept from the first request are part of the baseline and
    // do not look like a leak.
    const DWORD before = CountProcessHandles();
    dlg.SetDownload(pszSlow, target);
    CCancelAfter cancel{&dlg, target};
    // Started before RunDownload, which keeps this thread busy until the download has ended or
    // been cancelled.
    COwnedHandle canceller(::CreateThread(nullptr, 0, CancelWhenStarted, &cancel, 0, nullptr));
    Print("cancelled", dlg.RunDownload() == IDCANCEL ? 1 : 0);
    ::WaitForSingleObject(canceller.Get(), INFINITE);
    // An open thread handle would add one to the count below, so it is closed before counting.
    canceller.Reset();
    ::Sleep(200);
    Print("handles_before", before);
    Print("handles_after_cancel", CountProcessHandles());
    // The cancelled file is deleted at once: whether it is already gone or not, nobody may still
    // hold it (a held or delete-pending file refuses an exclusive open).
    COwnedFile exclusive(::CreateFileW(target, GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr));
    // OPEN_ALWAYS creates the file if it has gone and sharing mode 0 tolerates no other open
    // handle, so both a deleted and a released file give 1.
    Print("file_released", exclusive ? 1 : 0);
    // The exclusive handle has to go before the next download writes to the same path.
    exclusive.Reset();
    dlg.SetDownload(pszWhole, target);
    Print("second", dlg.RunDownload() == IDOK ? 1 : 0);
    ::Sleep(200);
    Print("handles_after_second", CountProcessHandles());
    return 0;
}

int CheckUpdate()
{
    AddressText address = {};
    Print("due", CheckForUpdate(false, LaunchMode::Update, address));
    Print("address", Ascii(address));
    Print("local_key", Ascii(MakeVersionKey()));
    // The MD5 is taken from the program's own executable, so it can be compared with the printed
    // key.
    PathText self;
    ModulePath(self);
    Print("md5", Ascii(FileMd5Hex(self)));
    return 0;
}

// Runs the message loop for a while, as the main window's loop would.
void Pump(DWORD nMs)
{
    // The 64-bit tick count does not wrap after 49.7 days as the 32-bit one does, so the plain
    // comparison holds.
    const ULONGLONG end = ::GetTickCount64() + nMs;
    while (::GetTickCount64() < end) {
        MSG msg;
        // Empties the queue before sleeping; a message that arrives during the sleep waits for
        // about 10 ms. The call lasts at least nMs, and longer if a handler takes its time.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            CWinApp::ProcessMessage(msg);
        ::Sleep(10);
    }
}

// The prefix names the stage, so "first_" gives first_alive, first_visible and so on. The ini
// value is read anew at each stage, so a change made in between shows up.
void PrintNoticeState(CPopInfoDlg& dlg, const std::string& prefix)
{
    const HWND hWnd = dlg.GetSafeHwnd();
    Print(prefix + "alive", hWnd && ::IsWindow(hWnd) ? 1 : 0);
    Print(prefix + "visible", hWnd && ::IsWindowVisible(hWnd) ? 1 : 0);
    Print(prefix + "shown_count", static_cast<unsigned long long>(g_nNoticeShown));
    PathText ini;
    LocalStatisticIniPath(ini);
    Print(prefix + "pop_enable", Ascii(ReadProfileValue(ini, ProfileKey::PopEnable)));
}

// Walks the pop-up through its first showing, the pause, the second showing and the chosen ending,
// and prints the state after each step. Timer 1 ends a showing and timer 2 ends the pause; posting
// WM_TIMER with those ids stands in for the real waits.
int Notice(const std::wstring& ending)
{
    COwnedWindow owner(::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                         nullptr, nullptr));
    CPopInfoDlg dlg;
    dlg.Open(owner.Get());
    // Up to 600 rounds of 100 ms, about a minute, with messages handled throughout; the extra 300
    // ms below lets what follows the fetch settle.
    for (int i = 0; i < 600 && dlg.IsFetching(); ++i)
        Pump(100);
    Pump(300);
    Print("opened", dlg.HasNotice() ? 1 : 0);
    PrintNoticeState(dlg, "first_");
    // Without a window there is nothing more to measure, so the output ends after the first_
    // lines, still with exit code 0.
    if (!dlg.GetSafeHwnd())
        return 0;
    RECT rc{}, work{};
    ::GetWindowRect(dlg, &rc);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The work area leaves out the taskbar, so this compares with the corner above it and not with
    // the screen's own corner.
    Print("at_corner", rc.right == work.right && rc.bottom == work.bottom ? 1 : 0);
    Print("topmost", (::GetWindowLongPtrW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
    Print("toolwindow", (::GetWindowLongPtrW(dlg, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) ? 1 : 0);
    Print("title", Ascii(dlg.m_stcTitle.m_strText));
    Print("text", Ascii(dlg.m_stcText.m_strText));
    Print("layered", (::GetWindowLongPtrW(dlg, GWL_EXSTYLE) & WS_EX_LAYERED) ? 1 : 0);
    // An image in either the picture control or the text control counts.
    Print("picture", dlg.m_stcPicture.m_nIconWidth > 0 || dlg.m_stcText.m_nIconWidth > 0 ? 1 : 0);
    // "run" waits for the real timer, with half a second to spare over 11 seconds; the other
    // endings post the timer message and go on after 200 ms.
    if (ending == L"run") {
        // The real 11 seconds of the first showing.
        Pump(11500);
    } else {
        ::PostMessageW(dlg, WM_TIMER, 1, 0);
        Pump(200);
    }
    PrintNoticeState(dlg, "after_showing_");
    if (!dlg.GetSafeHwnd())
        return 0;
    // The 40 minutes of the pause, cut short.
    ::PostMessageW(dlg, WM_TIMER, 2, 0);
    Pump(200);
    PrintNoticeState(dlg, "second_");
    // Posts the notification a clicked static control sends its parent, with the control's id and
    // STN_CLICKED packed into wParam, so no mouse input is needed. An ending other than "click" or
    // "close" lets the second showing run out by its timer.
    if (ending == L"click")
        ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_POP_MORE, STN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDC_POP_MORE)));
    else if (ending == L"close")
        ::PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        ::PostMessageW(dlg, WM_TIMER, 1, 0);
    Pump(300);
    PrintNoticeState(dlg, "end_");
    return 0;
}

// The asking thread writes m_bAnswered and NoticeWait reads it after that thread has ended, so no
// lock is needed.
struct CAnswerCheck {
    HWND m_hOwner;
    bool m_bAnswered = false;
};

// Asks the owner's thread for an answer once the pop-up has been opened, as another program would.
DWORD WINAPI AskOwner(void* pParam)
{
    auto& check = *static_cast<CAnswerCheck*>(pParam);
    ::Sleep(300);
    DWORD_PTR result = 0;
    // WM_NULL asks for nothing but a reply, and the reply comes only when the owner's thread gets
    // round to handling messages. A thread stuck for more than about 1.3 seconds (300 ms of sleep
    // plus the 1000 ms limit) makes the call return 0.
    check.m_bAnswered = ::SendMessageTimeoutW(check.m_hOwner, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result) != 0;
    return 0;
}

int NoticeWait(DWORD nMs)
{
    COwnedWindow owner(::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                         nullptr, nullptr));
    CAnswerCheck check{owner.Get()};
    // Started before Open, so its 300 ms run while Open does and a blocking Open would be noticed.
    COwnedHandle asker(::CreateThread(nullptr, 0, AskOwner, &check, 0, nullptr));
    CPopInfoDlg dlg;
    dlg.Open(owner.Get());
    HANDLE hAsker = asker.Get();
    // Wakes for the thread's end or for new messages, and Pump handles those, the asker's WM_NULL
    // included. The loop is skipped if the thread could not be created, which leaves answered at
    // 0.
    while (hAsker && ::MsgWaitForMultipleObjects(1, &hAsker, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        Pump(10);
    Print("answered", check.m_bAnswered ? 1 : 0);
    // Printed before any further waiting, so that together with "answered" it tells whether the
    // reply came while the notice was still on its way.
    Print("fetching", dlg.IsFetching() ? 1 : 0);
    const ULONGLONG end = ::GetTickCount64() + nMs;
    while (dlg.IsFetching() && ::GetTickCount64() < end)
        Pump(50);
    Pump(300);
    Print("arrived", dlg.IsFetching() ? 0 : 1);
    const HWND hWnd = dlg.GetSafeHwnd();
    Print("visible", hWnd && ::IsWindowVisible(hWnd) ? 1 : 0);
    return 0;
}

// Keeps at most 127 characters. For a window of the same process the text is fetched with
// WM_GETTEXT, so a call from another thread waits until the window's own thread handles messages.
std::wstring TextOfWindow(HWND hWnd)
{
    wchar_t text[128] = {};
    ::GetWindowTextW(hWnd, text, 128);
    return text;
}

// Filled in by the watching thread and read by Hall once that thread has ended. The dialog is
// borrowed and must outlive the thread.
struct CHallWatch {
    CDownGameDlg* m_pDlg;
    std::wstring m_strTitle;
    std::wstring m_strLabel;
    bool m_bOkEnabled = false;
    bool m_bCancelEnabled = false;
};

// Waits for the download to end (a final title), notes what the window shows, then closes it.
DWORD WINAPI WatchHall(void* pParam)
{
    auto& watch = *static_cast<CHallWatch*>(pParam);
    for (int i = 0; i < 600; ++i) {
        const HWND hWnd = watch.m_pDlg->GetSafeHwnd();
        const std::wstring title = hWnd ? TextOfWindow(hWnd) : L"";
        // Ends on the title for a finished or a failed download. With an empty hall name it gives
        // up waiting for either once i passes 20, after about two seconds; otherwise the limit is
        // 600 rounds, about a minute.
        if (hWnd && (title == L"下载完成" || title == L"下载失败" || (watch.m_pDlg->m_strHallName.empty() && i > 20)))
            break;
        ::Sleep(100);
    }
    const HWND hWnd = watch.m_pDlg->GetSafeHwnd();
    ::Sleep(200);  // the worker's last steps after the title
    // Everything is noted before the close is posted, since the controls go away with the window.
    watch.m_strTitle = TextOfWindow(hWnd);
    watch.m_strLabel = watch.m_pDlg->m_label.m_strText;
    watch.m_bOkEnabled = ::IsWindowEnabled(watch.m_pDlg->m_btnOK) != FALSE;
    watch.m_bCancelEnabled = ::IsWindowEnabled(watch.m_pDlg->m_btnCancel) != FALSE;
    ::PostMessageW(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);  // consumed: the window stays
    ::Sleep(200);
    ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
    return 0;
}

// Writes the UTF-8 bytes as hex digits, so Chinese text passes unharmed through the ASCII output:
// 下 (U+4E0B) becomes e4b88b.
std::string Hex(std::wstring_view text)
{
    // UTF-8 needs at most three bytes per UTF-16 unit, so four are ample, and the extra one keeps
    // the buffer from being empty.
    std::string utf8(static_cast<size_t>(text.size() * 4 + 1), '\0');
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, nullptr);
    // The conversion returns 0 for empty text as well as on failure; both end as an empty string.
    utf8.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::string out;
    for (unsigned char c : utf8) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", c);
        out += digits;
    }
    return out;
}

int Hall(const wchar_t* pszName)
{
    CDownGameDlg dlg(pszName, nullptr);
    CHallWatch watch{&dlg, {}, {}};
    // Has to run before DoModal, which does not return until the window is closed, and closing it
    // is the watcher's job.
    COwnedHandle watcher(::CreateThread(nullptr, 0, WatchHall, &watch, 0, nullptr));
    const INT_PTR result = dlg.DoModal();
    ::WaitForSingleObject(watcher.Get(), INFINITE);
    Print("result", static_cast<unsigned long long>(result));
    Print("title", Hex(watch.m_strTitle));
    Print("label", Hex(watch.m_strLabel));
    Print("ok_enabled", watch.m_bOkEnabled ? 1 : 0);
    Print("cancel_enabled", watch.m_bCancelEnabled ? 1 : 0);
    Print("target", Hex(dlg.m_szTarget));
    return 0;
}

// Counts what a window is told: progress positions, texts.
struct CMessageCount {
    std::vector<WPARAM> positions;
    unsigned nTexts = 0;
    std::wstring strLastText;
};

// Subclass procedure that notes the message and then passes it on, so the control still behaves
// normally. It runs on the window's own thread, so the counters need no lock even when a worker
// sends the messages. refData must stay valid until the subclass is removed.
LRESULT CALLBACK CountingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData)
{
    auto& count = *reinterpret_cast<CMessageCount*>(refData);
    if (uMsg == PBM_SETPOS)
        count.positions.push_back(wParam);
    if (uMsg == WM_SETTEXT) {
        ++count.nTexts;
        // A null pointer in WM_SETTEXT clears the text, so it is recorded as empty.
        count.strLastText = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
    }
    return ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

// Carries the request to the worker and the result back. It lives on the stack of Progress, which
// leaves its message loop only once the worker has ended.
struct CProgressDownload {
    HttpCaller m_caller;
    const wchar_t* m_pszAddress;
    HWND m_hBar;
    HWND m_hLabel;
    PathText m_szTarget = {};
    bool m_bOk = false;
};

DWORD WINAPI ProgressWorker(void* pParam)
{
    auto& download = *static_cast<CProgressDownload*>(pParam);
    CHttpRequest request(download.m_caller, download.m_pszAddress);
    request.m_pszFilePath = download.m_szTarget;
    request.m_hProgressBar = download.m_hBar;
    request.m_hProgressLabel = download.m_hLabel;
    download.m_bOk = HttpGet(request);
    return 0;
}

// Plays the window's side of a download: this thread owns the bar and label and handles their
// messages while the worker runs HttpGet. "hallexe" selects HallExecutable, and any other name
// selects NewExecutable.
int Progress(const std::wstring& callerName, const wchar_t* pszAddress)
{
    const HttpCaller caller = callerName == L"hallexe" ? HttpCaller::HallExecutable : HttpCaller::NewExecutable;
    COwnedWindow frame(::CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 300, 60, nullptr, nullptr,
                                         nullptr, nullptr));
    COwnedWindow bar(::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 280, 12, frame.Get(),
                                       nullptr, nullptr, nullptr));
    COwnedWindow label(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 30, 280, 16, frame.Get(),
                                         nullptr, nullptr, nullptr));
    CMessageCount barCount, labelCount;
    ::SetWindowSubclass(bar.Get(), CountingProc, 1, reinterpret_cast<DWORD_PTR>(&barCount));
    ::SetWindowSubclass(label.Get(), CountingProc, 1, reinterpret_cast<DWORD_PTR>(&labelCount));
    CProgressDownload download{caller, pszAddress, bar.Get(), label.Get()};
    ExeFolderPath(L"progress.bin", download.m_szTarget);
    COwnedHandle worker(::CreateThread(nullptr, 0, ProgressWorker, &download, 0, nullptr));
    const HANDLE hWorker = worker.Get();
    // Messages another thread sends to the bar and label are handled here, so a plain wait for the
    // worker could leave both threads waiting for each other.
    while (::MsgWaitForMultipleObjects(1, &hWorker, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        // The queue is emptied completely because the wait wakes for new input and not for
        // messages already seen and left behind.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    ::RemoveWindowSubclass(bar.Get(), CountingProc, 1);
    ::RemoveWindowSubclass(label.Get(), CountingProc, 1);
    bool bIncreasing = true;
    // Strictly increasing: 10, 20, 30 passes and 10, 20, 20 does not. With no position or a single
    // one the loop does not run and the result stays true.
    for (size_t i = 1; i < barCount.positions.size(); ++i)
        bIncreasing = bIncreasing && barCount.positions[i] > barCount.positions[i - 1];
    Print("ok", download.m_bOk ? 1 : 0);
    Print("bar_messages", barCount.positions.size());
    // 999 marks a bar that received no position, and keeps front() and back() from being called on
    // an empty vector.
    Print("bar_first", barCount.positions.empty() ? 999 : barCount.positions.front());
    Print("bar_last", barCount.positions.empty() ? 999 : barCount.positions.back());
    Print("bar_increasing", bIncreasing ? 1 : 0);
    Print("label_messages", labelCount.nTexts);
    Print("label_last", Hex(labelCount.strLastText));
    ::DeleteFileW(download.m_szTarget);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Registers the common control classes, among them the progress bar that Progress creates by
    // class name.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    // Brackets the whole command: its dialogs are locals of the called function, so they are
    // destroyed before StopProcessGdiplus runs.
    StartProcessGdiplus();
    const std::wstring command = argc > 1 ? argv[1] : L"";
    // Stays 2 when the command is unknown or has the wrong number of arguments, which sets that
    // apart from a command's own 0 or 1.
    int code = 2;
    // argc includes the program's name and the command, so one argument means 3 and two mean 4.
    if (command == L"key" && argc == 3)
        code = Key(argv[2]);
    else if (command == L"check" && argc == 4)
        code = Check(argv[2], argv[3]);
    else if (command == L"pinned")
        code = Pinned();
    else if (command == L"swap" && argc == 3)
        code = Swap(argv[2]);
    else if (command == L"trust-root" && argc == 3)
        code = TrustRoot(argv[2]);
    else if (command == L"cancel" && argc == 4)
        code = Cancel(argv[2], argv[3]);
    else if (command == L"progress" && argc == 4)
        code = Progress(argv[2], argv[3]);
    else if (command == L"hall" && argc == 3)
        code = Hall(argv[2]);
    else if (command == L"notice" && argc == 3)
        code = Notice(argv[2]);
    else if (command == L"notice-wait" && argc == 3)
        code = NoticeWait(static_cast<DWORD>(_wtoi(argv[2])));
    else if (command == L"check-update")
        code = CheckUpdate();
    StopProcessGdiplus();
    return code;
}
