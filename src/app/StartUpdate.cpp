#include "app/StartUpdate.h"

#include "update/UpdateCheckRules.h"

namespace {

// Longer than the check's own time-outs allow in the usual case, short enough that a player whose
// login the check holds is not kept for long: after it the login is accepted and the update, if
// one is due, waits for the next start.
constexpr DWORD kLoginHoldMs = 10000;

}  // namespace

bool CStartUpdate::WaitForAnswer()
{
    return m_check.IsAnswered(kLoginHoldMs);
}

bool CStartUpdate::TakesOver(bool bLoginAccepted)
{
    m_bTold = true;
    const StartUpdateStep step = DecideStartUpdate(m_check.IsDue(), m_check.CanVerify(), bLoginAccepted);
    if (step == StartUpdateStep::TakeOver)
        return true;
    // In the background: closing the main window first loses it. A start that an update takes
    // over sends none; the relaunched launcher counts its own.
    ReportStatisticsEvent(StatisticsEvent::Start, m_events);
    return false;
}

bool CStartUpdate::TakesOverAtEnd(bool bLoginAccepted)
{
    if (m_bTold)
        return false;
    if (bLoginAccepted || !WaitForAnswer()) {
        m_bTold = true;
        ReportStatisticsEvent(StatisticsEvent::Start, m_events);
        return false;
    }
    return TakesOver(false);
}
