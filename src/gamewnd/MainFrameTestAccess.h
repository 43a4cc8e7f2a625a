// The tests' view of the game window's view. Only the tests include this header
// (tools/check-layers.py holds to it).
#pragma once

#include "gamewnd/MainFrame.h"

class CMainFrameTestAccess {
public:
    static CGmWndView& View(CMainFrame& frame) noexcept { return frame.m_view; }
};
