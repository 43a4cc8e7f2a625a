#include "mainwnd/TrayIcon.h"

#include "base/AppConstants.h"
#include "protocol/Messages.h"

#include <shellapi.h>

#include <iterator>

namespace {

// The same contents for adding and removing.
NOTIFYICONDATAW TrayIconData(HWND hWnd, HICON hIcon)
{
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = hWnd;
    nid.uID = 1;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = UM_TRAYNOTIFY;
    nid.hIcon = hIcon;
    ::lstrcpynW(nid.szTip, AppCaption, static_cast<int>(std::size(nid.szTip)));
    return nid;
}

}  // namespace

bool AddTrayIcon(HWND hWnd, HICON hIcon)
{
    NOTIFYICONDATAW nid = TrayIconData(hWnd, hIcon);
    return ::Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
}

bool RemoveTrayIcon(HWND hWnd, HICON hIcon)
{
    NOTIFYICONDATAW nid = TrayIconData(hWnd, hIcon);
    return ::Shell_NotifyIconW(NIM_DELETE, &nid) != FALSE;
}
