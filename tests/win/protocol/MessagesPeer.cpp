// The other process of the message tests. Roles, by the first argument:
//   windows N      creates N launcher main windows and decoys, then reports which got
//                  UM_HOTKEYSCHANGED, in order (thread messages: kReport, kAddMatches, WM_QUIT)
//   receiver       a window that takes WM_COPYDATA titles as a main window does (1 new, 2 known,
//                  3 not a text), until it is closed
//   /newgm ...     a new tab's child: sends its own argument vector, launch mode and tab count
//                  to its PeerWindow
//   spawn W N      a main window that starts its child with SpawnGameProcess and forwards the
//                  child's report to window W
// Lines on standard output tell the test what was made and seen.
#include "PeerProtocol.h"

#include "base/FixedText.h"
#include "app/ResolveLaunchMode.h"
#include "store/StorePaths.h"
#include "protocol/CopyData.h"
#include "protocol/GameProcess.h"
#include "protocol/Messages.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

void Say(const std::wstring& line)
{
    const std::string utf8 = ToUtf8(line + L"\n");
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

std::wstring HandleText(HWND hWnd)
{
    return std::to_wstring(reinterpret_cast<std::intptr_t>(hWnd));
}

// What the peer's window has been sent: the titles it took, and the last text of any kind.
struct CPeerState {
    std::vector<std::wstring> m_arrTitles;
    std::optional<std::wstring> m_strLastText;
};
CPeerState g_peer;

LRESULT CALLBACK PeerWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COPYDATA: {
        const auto text = TextOfCopyData(lParam);
        if (!text)
            return kCopyDataRejected;
        g_peer.m_strLastText = *text;
        for (const std::wstring& title : g_peer.m_arrTitles)
            if (title == *text)
                return kCopyDataKnown;
        g_peer.m_arrTitles.push_back(*text);
        return kCopyDataNew;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
}

HWND CreatePeerWindow(const wchar_t* title, DWORD style = WS_POPUP, HWND hParent = nullptr)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kPeerClass;
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, kPeerClass, title, style, 0, 0, 50, 50, hParent, nullptr, wc.hInstance, nullptr);
}

HWND CreateDialogClassWindow(const std::wstring& title, DWORD style = WS_POPUP, HWND hParent = nullptr)
{
    return ::CreateWindowExW(0, L"#32770", title.c_str(), style, 0, 0, 50, 50, hParent, nullptr, nullptr, nullptr);
}

// Launcher main windows M<first>.. and, between them, windows the broadcast must pass over. Newer
// windows lie above older ones, so the broadcast finds them newest first.
std::wstring CreateMatches(int first, int count, std::map<HWND, std::wstring>& labels, bool withDecoys)
{
    std::wstring line;
    auto add = [&](HWND hWnd, const std::wstring& label) {
        labels[hWnd] = label;
        line += L" " + label + L"=" + HandleText(hWnd);
    };
    for (int i = first; i < first + count; ++i) {
        add(CreateDialogClassWindow(L"Morvane - Tessaly"), L"M" + std::to_wstring(i));
        if (!withDecoys)
            continue;
        switch (i) {
        case 0:
            add(CreateDialogClassWindow(L"morvane - tessaly"), L"case");
            break;
        case 1:
            add(CreateDialogClassWindow(L"Morvane - Tessaly "), L"blank");
            break;
        case 2: {
            HWND hOther = CreatePeerWindow(L"Morvane - Tessaly");
            add(hOther, L"class");
            add(CreateDialogClassWindow(L"Morvane - Tessaly", WS_CHILD, hOther), L"child");
            break;
        }
        case 3:
            add(CreateDialogClassWindow(L"Morvane - Tessaly" + std::wstring(150, L'x')), L"long");
            break;
        default:
            break;
        }
    }
    return line;
}

int RunWindows(int count)
{
    std::map<HWND, std::wstring> labels;
    Say(L"ready" + CreateMatches(0, count, labels, true));
    int next = count;
    std::wstring seen;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == UM_HOTKEYSCHANGED && msg.wParam == 0 && msg.lParam == 0) {
            const auto it = labels.find(msg.hwnd);
            seen += L" " + (it != labels.end() ? it->second : L"?");
            continue;
        }
        if (!msg.hwnd && msg.message == kReport) {
            Say(L"got" + seen);
            seen.clear();
            continue;
        }
        if (!msg.hwnd && msg.message == kAddMatches) {
            const int n = static_cast<int>(msg.wParam);
            Say(L"added" + CreateMatches(next, n, labels, false));
            next += n;
            continue;
        }
        ::DispatchMessageW(&msg);
    }
    return 0;
}

int RunReceiver()
{
    HWND hWnd = CreatePeerWindow(L"receiver");
    if (!hWnd)
        return 2;
    Say(L"ready " + HandleText(hWnd));
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    return 0;
}

// The child as the launcher starts it: it reads its own command line the system's way, and
// resolves its launch mode as the launcher does.
int RunNewGameChild()
{
    const LaunchMode mode = ResolveLaunchMode();
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 2;
    std::vector<std::wstring> fields(argv, argv + argc);
    ::LocalFree(argv);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ::GetStartupInfoW(&si);
    fields.push_back(L"show=" + std::to_wstring((si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : -1));
    fields.push_back(L"pid=" + std::to_wstring(::GetCurrentProcessId()));
    fields.push_back(L"mode=" + std::to_wstring(static_cast<int>(mode)));
    fields.push_back(L"tabs=" + std::to_wstring(g_PeerTabCount));
    return SendCopyDataText(g_PeerWindow, JoinFields(fields)) != 0 ? 0 : 3;
}

int RunSpawn(HWND hTest, int nTabCount)
{
    HWND hWnd = CreatePeerWindow(L"main");
    COwnedHandle child;
    if (!hWnd || !SpawnGameProcess(hWnd, nTabCount, child))
        return 2;
    // The child's report arrives as a sent message while this thread waits for the child to end.
    if (!PumpUntilSignalled(child.Get(), kPeerTimeoutMs) || !g_peer.m_strLastText)
        return 3;
    PathText exePath;
    ModulePath(exePath);
    const std::wstring report = JoinFields(
        {L"main=" + HandleText(hWnd), L"exe=" + std::wstring(TextOf(exePath, kPathChars)), *g_peer.m_strLastText});
    return SendCopyDataText(hTest, report) != 0 ? 0 : 4;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring role = argc > 1 ? argv[1] : L"";
    if (role == L"windows" && argc > 2)
        return RunWindows(_wtoi(argv[2]));
    if (role == L"receiver")
        return RunReceiver();
    if (role == L"/newgm")
        return RunNewGameChild();
    if (role == L"spawn" && argc > 3) {
        const auto hTest = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(argv[2], nullptr, 10)));
        return RunSpawn(hTest, _wtoi(argv[3]));
    }
    return 1;
}
