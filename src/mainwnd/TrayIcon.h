// The main window's notification-area icon: id 1, callback UM_TRAYNOTIFY, tip "Morvane - Tessaly".
// Its owner removes it when it goes, so no icon outlives the window that answers it.
#pragma once

#include <windows.h>

class CTrayIcon {
public:
    CTrayIcon() noexcept = default;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;
    ~CTrayIcon() { Remove(); }

    // False when the shell refuses it; an icon already shown stays as it is.
    bool Add(HWND hWnd, HICON hIcon);
    void Remove() noexcept;
    bool IsShown() const noexcept { return m_hWnd != nullptr; }

private:
    HWND m_hWnd = nullptr;
    HICON m_hIcon = nullptr;
};
