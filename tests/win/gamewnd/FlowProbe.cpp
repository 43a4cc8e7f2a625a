// FlowProbe <command>: what the end-to-end flow asks of the running launcher from inside its
// machine. Prints "key=value" fields, one window a line; exit code 0 when the command could act.
//   main                       the main window (dialog "Morvane - Tessaly" with its hide button)
//   frames <main>              its game windows, in z-order: "frame hwnd= pid= visible="
//   boxes                      visible skinned message boxes: "box hwnd= pid= owner="
//   post <hwnd> <msg> <w> <l>  posts a message
//   key <vk>                   the key pressed and released through SendInput
//   killwait <pid> <pid>...    terminates the first process, then waits (5 s at most) for the
//                              others to end: "ended=<n> ms=<from the kill to the last end>"
//   children <pid>             the processes started by pid: "child pid= <executable name>"
//   ping <hwnd>                whether the window is enabled and answers a message within 1 s:
//                              "enabled= answered="
//   traymenu <main> <n>        the tray icon's right-click, as the shell passes it on, then the
//                              n-th item of the menu that opens picked by keys (5 s at most)
//   dialogs <pid>              the process's visible dialogs: "dialog hwnd= owner= enabled=
//                              title=<UTF-8 in hex>"
#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

const wchar_t kCaption[] = L"Morvane - Tessaly";
const int kMainHideButton = 1001;
const int kBoxFirstButton = 5000;
const UINT kTrayNotify = 1025;  // the main window's tray-icon message, icon 1

HWND HandleArg(const wchar_t* text)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(text, nullptr, 10)));
}

long long Number(HWND hWnd)
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(hWnd));
}

DWORD PidOf(HWND hWnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    return pid;
}

bool IsCaptionDialog(HWND hWnd)
{
    wchar_t cls[16] = {};
    wchar_t text[64] = {};
    ::GetClassNameW(hWnd, cls, 16);
    ::GetWindowTextW(hWnd, text, 64);
    return std::wcscmp(cls, L"#32770") == 0 && std::wcscmp(text, kCaption) == 0;
}

int FindMain()
{
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!IsCaptionDialog(h) || !::GetDlgItem(h, kMainHideButton))
            continue;
        RECT rc{};
        ::GetWindowRect(h, &rc);
        std::printf("main hwnd=%lld x=%ld y=%ld w=%ld h=%ld visible=%d pid=%lu\n", Number(h), rc.left, rc.top,
                    rc.right - rc.left, rc.bottom - rc.top, ::IsWindowVisible(h) ? 1 : 0, PidOf(h));
        return 0;
    }
    return 1;
}

int ListFrames(HWND hMain)
{
    if (!::IsWindow(hMain))
        return 1;
    for (HWND h = ::GetWindow(hMain, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        ::GetClassNameW(h, cls, 32);
        if (std::wcscmp(cls, L"KavrinGameFrame") != 0)
            continue;
        RECT rc{};
        ::GetWindowRect(h, &rc);
        std::printf("frame hwnd=%lld pid=%lu visible=%d w=%ld h=%ld\n", Number(h), PidOf(h),
                    ::IsWindowVisible(h) ? 1 : 0, rc.right - rc.left, rc.bottom - rc.top);
    }
    return 0;
}

int ListBoxes()
{
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (IsCaptionDialog(h) && ::IsWindowVisible(h) && ::GetDlgItem(h, kBoxFirstButton))
            std::printf("box hwnd=%lld pid=%lu\n", Number(h), PidOf(h));
    }
    return 0;
}

int PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = INPUT_KEYBOARD;
    in[0].ki.wVk = vk;
    in[1] = in[0];
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, in, sizeof(INPUT)) == 2 ? 0 : 1;
}

int KillAndWait(int argc, wchar_t** argv)
{
    HANDLE hVictim = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(_wtoi(argv[2])));
    if (!hVictim)
        return 1;
    HANDLE others[MAXIMUM_WAIT_OBJECTS] = {};
    DWORD n = 0;
    for (int i = 3; i < argc && n < MAXIMUM_WAIT_OBJECTS; ++i) {
        if (HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(_wtoi(argv[i]))))
            others[n++] = h;
    }
    const ULONGLONG start = ::GetTickCount64();
    ::TerminateProcess(hVictim, 9);
    ::WaitForSingleObject(hVictim, 5000);
    const DWORD r = n ? ::WaitForMultipleObjects(n, others, TRUE, 5000) : WAIT_OBJECT_0;
    const ULONGLONG ms = ::GetTickCount64() - start;
    DWORD ended = 0;
    for (DWORD i = 0; i < n; ++i) {
        ended += ::WaitForSingleObject(others[i], 0) == WAIT_OBJECT_0;
        ::CloseHandle(others[i]);
    }
    ::CloseHandle(hVictim);
    std::printf("ended=%lu of=%lu ms=%llu\n", ended, n, static_cast<unsigned long long>(ms));
    return r == WAIT_TIMEOUT ? 3 : 0;
}

int ListChildren(DWORD nParent)
{
    HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return 1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(hSnap, &entry); more; more = ::Process32NextW(hSnap, &entry)) {
        if (entry.th32ParentProcessID == nParent && entry.th32ProcessID != nParent)
            std::printf("child pid=%lu %ls\n", entry.th32ProcessID, entry.szExeFile);
    }
    ::CloseHandle(hSnap);
    return 0;
}

int Ping(HWND hWnd)
{
    if (!::IsWindow(hWnd))
        return 1;
    DWORD_PTR result = 0;
    const bool bAnswered =
        ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 1000, &result) != 0;
    std::printf("ping enabled=%d answered=%d\n", ::IsWindowEnabled(hWnd) ? 1 : 0, bAnswered ? 1 : 0);
    return 0;
}

HWND FindMenuOf(DWORD pid)
{
    for (HWND h = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); h;
         h = ::FindWindowExW(nullptr, h, L"#32768", nullptr))
        if (::IsWindowVisible(h) && PidOf(h) == pid)
            return h;
    return nullptr;
}

int PickTrayMenuItem(HWND hMain, int nItem)
{
    if (!::IsWindow(hMain) || !::PostMessageW(hMain, kTrayNotify, 1, WM_RBUTTONUP))
        return 1;
    const ULONGLONG deadline = ::GetTickCount64() + 5000;
    HWND hMenu = nullptr;
    while (!(hMenu = FindMenuOf(PidOf(hMain))) && ::GetTickCount64() < deadline)
        ::Sleep(50);
    if (!hMenu)
        return 1;
    // From no selection, each Down moves to the next item, separators passed over.
    for (int i = 0; i < nItem; ++i) {
        ::PostMessageW(hMenu, WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(hMenu, WM_KEYUP, VK_DOWN, 0xC0000000);
    }
    ::PostMessageW(hMenu, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageW(hMenu, WM_KEYUP, VK_RETURN, 0xC0000000);
    return 0;
}

std::string HexUtf8(const wchar_t* text)
{
    char utf8[512] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
    std::string hex;
    for (const char* p = utf8; *p; ++p) {
        char two[3];
        std::snprintf(two, sizeof(two), "%02x", static_cast<unsigned char>(*p));
        hex += two;
    }
    return hex;
}

int ListDialogs(DWORD pid)
{
    for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        ::GetClassNameW(h, cls, 16);
        if (PidOf(h) != pid || std::wcscmp(cls, L"#32770") != 0 || !::IsWindowVisible(h))
            continue;
        wchar_t text[128] = {};
        ::GetWindowTextW(h, text, 128);
        std::printf("dialog hwnd=%lld owner=%lld enabled=%d title=%s\n", Number(h), Number(::GetWindow(h, GW_OWNER)),
                    ::IsWindowEnabled(h) ? 1 : 0, HexUtf8(text).c_str());
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"main")
        return FindMain();
    if (command == L"frames" && argc > 2)
        return ListFrames(HandleArg(argv[2]));
    if (command == L"boxes")
        return ListBoxes();
    if (command == L"post" && argc > 5)
        return ::PostMessageW(HandleArg(argv[2]), static_cast<UINT>(_wtoi(argv[3])),
                              static_cast<WPARAM>(std::wcstoll(argv[4], nullptr, 10)),
                              static_cast<LPARAM>(std::wcstoll(argv[5], nullptr, 10)))
                   ? 0
                   : 1;
    if (command == L"killwait" && argc > 2)
        return KillAndWait(argc, argv);
    if (command == L"children" && argc > 2)
        return ListChildren(static_cast<DWORD>(_wtoi(argv[2])));
    if (command == L"ping" && argc > 2)
        return Ping(HandleArg(argv[2]));
    if (command == L"traymenu" && argc > 3)
        return PickTrayMenuItem(HandleArg(argv[2]), _wtoi(argv[3]));
    if (command == L"dialogs" && argc > 2)
        return ListDialogs(static_cast<DWORD>(_wtoi(argv[2])));
    if (command == L"key" && argc > 2)
        return PressKey(static_cast<WORD>(_wtoi(argv[2])));
    return 2;
}
