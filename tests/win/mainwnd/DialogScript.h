// Driving a modal dialog from its own loop: steps run one per timer tick while the dialog shows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

using DialogStep = std::function<void(HWND)>;

// Runs run() (which shows a modal dialog and returns its result); findDialog gives the dialog's
// window, or null while there is none. Fails the test when steps are left or the dialog hangs.
INT_PTR RunDialogScript(const std::function<INT_PTR()>& run, const std::function<HWND()>& findDialog,
                        std::vector<DialogStep> steps);

// Called by a step whose moment has not come yet: it runs again at the next tick.
void RetryStepNextTick();

// Sets this thread's key state so GetKeyState reports exactly these keys down.
void HoldKeys(std::initializer_list<int> keys);
// A key-down posted to the window with the given keys held while it is handled.
void PostKeyDown(HWND hWnd, UINT vk, std::initializer_list<int> held = {}, bool bSystem = false);
void ClickButton(HWND hDialog, int nId);
std::wstring WindowText(HWND hWnd);
