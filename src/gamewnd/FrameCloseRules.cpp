/*
 * Counts nested questions and remembers a close request, so that only the outermost question's
 * return reports the waiting close as due.
 */
#include "gamewnd/FrameCloseRules.h"

bool CFrameCloseGate::LeaveQuestion() noexcept
{
    if (m_nDepth == 0)
        return false;
    --m_nDepth;
    return m_nDepth == 0 && m_bWaiting;
}

CloseRequestStep CFrameCloseGate::OnCloseRequest() noexcept
{
    if (m_nDepth == 0)
        return CloseRequestStep::CloseNow;
    if (m_bWaiting)
        return CloseRequestStep::Waiting;
    m_bWaiting = true;
    return CloseRequestStep::EndQuestions;
}
