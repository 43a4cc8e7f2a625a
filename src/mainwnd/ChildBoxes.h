// The boxes that the main window's attached children run over it from their own processes.
#pragma once

#include <windows.h>

#include <vector>

// How many windows of the processes of childWindows (the tabs and the side page) hold hMain
// disabled as their modal boxes do.
int CountChildBoxes(HWND hMain, const std::vector<HWND>& childWindows);
