// The main window's notification-area icon: id 1, callback UM_TRAYNOTIFY, tip "Morvane - Tessaly".
#pragma once

#include <windows.h>

bool AddTrayIcon(HWND hWnd, HICON hIcon);
bool RemoveTrayIcon(HWND hWnd, HICON hIcon);
