// DialogButton <caption> <click-id> [id | -id ...]: waits (up to 30 s) for a visible dialog window
// ("#32770") of any process with that window text whose child controls include every listed id
// and none of the negated ones, then posts it the click of the control click-id as a WM_COMMAND.
// Prints the ids it saw; exit code 0 when it clicked, 1 when no such dialog came.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Search {
    std::wstring caption;
    std::vector<int> required;
    std::vector<int> absent;
    HWND hFound = nullptr;
};

bool Matches(HWND hWnd, const Search& search)
{
    wchar_t cls[16] = {};
    wchar_t text[256] = {};
    if (!::IsWindowVisible(hWnd) || !::GetClassNameW(hWnd, cls, 16) || std::wcscmp(cls, L"#32770") != 0)
        return false;
    ::GetWindowTextW(hWnd, text, 256);
    if (search.caption != text)
        return false;
    for (int id : search.required) {
        if (!::GetDlgItem(hWnd, id))
            return false;
    }
    for (int id : search.absent) {
        if (::GetDlgItem(hWnd, id))
            return false;
    }
    return true;
}

BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<Search*>(lParam);
    if (!Matches(hWnd, *pSearch))
        return TRUE;
    pSearch->hFound = hWnd;
    return FALSE;
}

BOOL CALLBACK PrintChild(HWND hChild, LPARAM)
{
    std::printf("child id=%d\n", ::GetDlgCtrlID(hChild));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    Search search;
    search.caption = argv[1];
    const int clickId = _wtoi(argv[2]);
    search.required.push_back(clickId);
    for (int i = 3; i < argc; ++i) {
        const int id = _wtoi(argv[i]);
        (id < 0 ? search.absent : search.required).push_back(id < 0 ? -id : id);
    }
    const ULONGLONG deadline = ::GetTickCount64() + 30000;
    while (!search.hFound && ::GetTickCount64() < deadline) {
        ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (!search.hFound)
            ::Sleep(100);
    }
    if (!search.hFound) {
        std::printf("no dialog\n");
        return 1;
    }
    ::EnumChildWindows(search.hFound, PrintChild, 0);
    HWND hButton = ::GetDlgItem(search.hFound, clickId);
    ::PostMessageW(search.hFound, WM_COMMAND, MAKEWPARAM(clickId, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
    std::printf("clicked %d\n", clickId);
    std::fflush(stdout);
    return 0;
}
