// Keystrokes for the hook tests: sent with SendInput from a thread of their own while the calling
// thread pumps its messages (the hook runs there), and a window that records what reaches it.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

struct KeyStroke {
    WORD vk;
    bool bUp;
};

// Presses the modifiers, then key (down, up), then releases the modifiers in reverse order.
std::vector<KeyStroke> Chord(std::vector<WORD> modifiers, WORD vk);

// Sends the strokes one by one from another thread, pumping this thread's messages meanwhile, and
// pumps a little longer afterwards so the last events are handled.
void SendAndPump(const std::vector<KeyStroke>& strokes);
void PumpFor(DWORD dwMs);

// A visible top-level window that keeps the virtual keys of the WM_KEYDOWN / WM_SYSKEYDOWN it gets.
class CKeyRecorder {
public:
    CKeyRecorder();
    ~CKeyRecorder();
    HWND Handle() const { return m_hWnd; }
    // Brings it to the foreground with the keyboard focus; false when that did not happen.
    bool TakeFocus();
    std::vector<WPARAM> m_keyDowns;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = nullptr;
};
