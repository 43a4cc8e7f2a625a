/*
 * Adds and removes one notification-area icon, with a non-null m_hWnd marking it as shown, so
 * repeating either call does nothing more.
 */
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
    // The shell identifies an icon by hWnd and uID together, so NIM_DELETE must repeat the pair
    // given to NIM_ADD.
    nid.uID = 1;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = UM_TRAYNOTIFY;
    nid.hIcon = hIcon;
    ::lstrcpynW(nid.szTip, AppCaption, static_cast<int>(std::size(nid.szTip)));
    return nid;
}

}  // namespace

bool CTrayIcon::Add(HWND hWnd, HICON hIcon)
{
    if (IsShown())
        return true;
    NOTIFYICONDATAW nid = TrayIconData(hWnd, hIcon);
    if (!::Shell_NotifyIconW(NIM_ADD, &nid))
        return false;
    // Kept only once the shell has accepted the icon, so a refused Add can be retried.
    m_hWnd = hWnd;
    m_hIcon = hIcon;
    return true;
}

void CTrayIcon::Remove() noexcept
{
    if (!IsShown())
        return;
    NOTIFYICONDATAW nid = TrayIconData(m_hWnd, m_hIcon);
    ::Shell_NotifyIconW(NIM_DELETE, &nid);
    m_hWnd = nullptr;
    m_hIcon = nullptr;
}
