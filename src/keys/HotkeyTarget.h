// What the keyboard hook of a main-window process acts on. The main window implements it, so the
// hook (below the main window in the layers) never needs the window's class.
#pragma once

class IHotkeyTarget {
public:
    // The boss and sound keys act only while the window has at least one tab.
    virtual bool HasTabs() const = 0;
    // Boss key: hide the main window with its game windows, or restore it and bring it forward.
    virtual void ToggleHideRestore() = 0;
    // Sound key: invert the mute flag; the game windows learn it from the next UM_SETMUTE.
    virtual void ToggleMute() = 0;

protected:
    ~IHotkeyTarget() = default;
};
