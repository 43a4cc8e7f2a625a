// A start through the shortcut with its update check beside the main window: the check starts
// first, the window and its first login do not wait for it, and its answer decides whether the
// start goes on (and counts itself) or an update takes it over.
#pragma once

#include "mainwnd/StartUpdate.h"
#include "setup/Statistics.h"
#include "update/StartUpdateCheck.h"

class CStartUpdate final : public IStartUpdate {
public:
    explicit CStartUpdate(CPingEvents events) noexcept : m_events(events) {}
    CStartUpdate(const CStartUpdate&) = delete;
    CStartUpdate& operator=(const CStartUpdate&) = delete;
    ~CStartUpdate() = default;

    void Start(LaunchMode mode) { m_check.Start(mode); }

    // IStartUpdate
    void NotifyWhenAnswered(HWND hWnd) override { m_check.NotifyWhenAnswered(hWnd, UM_STARTANSWERED); }
    bool WaitForAnswer() override;
    bool TakesOver(bool bLoginAccepted) override;

    // The main window ended before it took the answer (its login cancelled at once): true when an
    // update due takes the start over all the same, as when the check ran first; otherwise the
    // start is counted. A main window with an accepted login does not wait for the answer.
    bool TakesOverAtEnd(bool bLoginAccepted);
    AddressText& UpdateAddress() noexcept { return m_check.UpdateAddress(); }

private:
    CPingEvents m_events;
    bool m_bTold = false;
    CStartUpdateCheck m_check;
};
