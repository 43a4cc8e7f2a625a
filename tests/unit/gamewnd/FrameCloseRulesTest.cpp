#include "gamewnd/FrameCloseRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A script of events: 'e' a question opens, 'l' it returns, 'c' a close request. Each step's
// outcome: for 'c' the step taken ("now", "end", "wait"), for 'l' "close" or "-".
std::vector<std::string> Play(const std::string& script)
{
    CFrameCloseGate gate;
    std::vector<std::string> out;
    for (char c : script) {
        switch (c) {
        case 'e':
            gate.EnterQuestion();
            break;
        case 'l':
            out.push_back(gate.LeaveQuestion() ? "close" : "-");
            break;
        case 'c': {
            const CloseRequestStep step = gate.OnCloseRequest();
            out.push_back(step == CloseRequestStep::CloseNow       ? "now"
                          : step == CloseRequestStep::EndQuestions ? "end"
                                                                   : "wait");
            break;
        }
        default:
            break;
        }
    }
    return out;
}

TEST(FrameCloseGate, ACloseDuringAQuestionWaitsForTheLastOneToReturn)
{
    struct Case {
        const char* script;
        std::vector<std::string> outcome;
    } cases[] = {
        {"c", {"now"}},
        {"el", {"-"}},
        {"elc", {"-", "now"}},
        {"ecl", {"end", "close"}},
        {"eccl", {"end", "wait", "close"}},
        // The download dialog after the box, or a box over the favourites: the outer one decides.
        {"eeclll", {"end", "-", "close", "-"}},
        // A return more than opened counts as none.
        {"lc", {"-", "now"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Play(c.script), c.outcome) << c.script;
}

TEST(FrameCloseGate, OnceACloseWaitsNoAnswerLeadsAnywhere)
{
    CFrameCloseGate gate;
    gate.EnterQuestion();
    EXPECT_FALSE(gate.CloseWaiting());
    gate.OnCloseRequest();
    EXPECT_TRUE(gate.CloseWaiting());
    gate.LeaveQuestion();
    EXPECT_TRUE(gate.CloseWaiting());
}

}  // namespace
