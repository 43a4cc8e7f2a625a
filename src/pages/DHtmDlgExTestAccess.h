// The tests' view of a page dialog's press. Only the tests include this header
// (tools/check-layers.py holds to it).
#pragma once

#include "pages/DHtmDlgEx.h"

class CDHtmDlgExTestAccess {
public:
    // The image button held down, or empty.
    static const CHtmlElement& PressedElement(const CDHtmDlgEx& dlg) noexcept { return dlg.m_pressedElement; }
};
