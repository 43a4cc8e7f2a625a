// What the page-dialog tests here and under login/ share: OLE on the thread of the real control,
// and waiting while this thread's messages flow.
#pragma once

#include "framework/ComOwners.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

inline void PumpFor(DWORD dwMs, const std::function<bool()>& done = nullptr)
{
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < dwMs) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (done && done())
            return;
        ::Sleep(5);
    }
}

class PageDialogs : public ::testing::Test {
protected:
    COleScope m_ole;
};
