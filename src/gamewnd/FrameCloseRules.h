// When the game window's frame may close. A question of its own (a box or dialog with its nested
// loop, run from a page event or a key) has the view's control and the frame on its stack: a close
// request that comes meanwhile waits, the questions are ended, their answers lead nowhere, and the
// frame closes once the last question has returned.
#pragma once

enum class CloseRequestStep {
    CloseNow,      // no question is up
    EndQuestions,  // the first request during a question: end them, close afterwards
    Waiting,       // a close already waits
};

class CFrameCloseGate {
public:
    void EnterQuestion() noexcept { ++m_nDepth; }
    // True when the frame must close now: the last question has returned with a close waiting.
    bool LeaveQuestion() noexcept;
    CloseRequestStep OnCloseRequest() noexcept;
    // True from a waiting close request on: no answer may lead anywhere.
    bool CloseWaiting() const noexcept { return m_bWaiting; }

private:
    int m_nDepth = 0;
    bool m_bWaiting = false;
};
