/*
 * Keeps a GDI+ token for the lifetime of an object, and holds one such object in a function-local
 * static that the start function fills on demand and the stop function empties.
 */
#include "ui/GdiplusSession.h"

#include <gdiplus.h>

#include <memory>

CGdiplusSession::CGdiplusSession() noexcept
{
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok)
        m_token = 0;
}

CGdiplusSession::~CGdiplusSession()
{
    if (m_token)
        Gdiplus::GdiplusShutdown(m_token);
}

namespace {

// Destroyed with the other statics at process exit, which ends a session nobody stopped.
std::unique_ptr<CGdiplusSession>& ProcessSession() noexcept
{
    static std::unique_ptr<CGdiplusSession> s_session;
    return s_session;
}

}  // namespace

bool StartProcessGdiplus() noexcept
{
    std::unique_ptr<CGdiplusSession>& session = ProcessSession();
    // A session whose start-up failed is replaced here, so a later call tries again.
    if (!session || !session->IsStarted())
        session.reset(new (std::nothrow) CGdiplusSession);
    return session && session->IsStarted();
}

void StopProcessGdiplus() noexcept
{
    ProcessSession().reset();
}
