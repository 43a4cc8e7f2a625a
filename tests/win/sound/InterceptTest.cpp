/*
 * Patches live functions and calls them to prove that an interception runs, reaches the original
 * and can be taken out again. Most tests use the small routines from TestCode, whose results are
 * known for each argument; the last one uses the real waveOutWrite. Work goes through a
 * CInterceptTransaction: Attach or Detach first, then Commit, without which nothing is written.
 * The slot handed to Attach is shared state: the detour calls through it, and the later Detach
 * needs the value left there. Each test that attaches therefore detaches before it ends.
 */
#include "sound/Intercept.h"

#include "TestCode.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Holds the function's own address before an attach, the trampoline after the commit, and the
// function's address again after a detach. There is one slot, so AttachOne serves one interception
// at a time.
void* g_pOriginal = nullptr;
int g_nDetourCalls = 0;

// Calls the original and marks the result, so a test sees both ran.
int64_t Detour(int64_t x)
{
    ++g_nDetourCalls;
    // The mark is far larger than any result in these tests, so a marked value cannot be mistaken
    // for a plain one.
    return reinterpret_cast<TestFn>(g_pOriginal)(x) + 1000000;
}

// Commits only if Attach accepted the function. The refusal reason goes to pError when given; a
// failed commit shows only in the false result.
bool AttachOne(void* pFunction, void* pDetour, InterceptError* pError = nullptr)
{
    g_pOriginal = pFunction;
    CInterceptTransaction transaction;
    const InterceptError error = transaction.Attach(&g_pOriginal, pDetour);
    if (pError)
        *pError = error;
    return error == InterceptError::None && transaction.Commit();
}

// Works on whatever AttachOne last left in g_pOriginal, so the two must be called in pairs.
bool DetachOne()
{
    CInterceptTransaction transaction;
    return transaction.Detach(&g_pOriginal, nullptr) == InterceptError::None && transaction.Commit();
}

// The routine is named by member pointer and looked up in TestCode() when the case runs.
struct Case {
    const char* name;
    TestFn CTestCode::*fn;
    int64_t argument;
    int64_t expected;
};

TEST(Intercept, MovedProloguesStillWork)
{
    // These beginnings hold instructions that depend on their own address. Copied to a trampoline
    // without adjustment, they would load, branch or call to the wrong place. The short branch is
    // run both ways, since each way leaves the moved code at a different point.
    const Case cases[] = {
        {"rip-relative load", &CTestCode::ripRelative, 5, 1005},
        {"short branch taken", &CTestCode::shortBranch, 0, -1},
        {"short branch not taken", &CTestCode::shortBranch, 41, 42},
        {"relative call", &CTestCode::callsHelper, 21, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFn fn = TestCode().*c.fn;
        // Checks the routine before it is patched, so a later mismatch points to the interception.
        ASSERT_EQ(fn(c.argument), c.expected);
        g_nDetourCalls = 0;
        ASSERT_TRUE(AttachOne(reinterpret_cast<void*>(fn), reinterpret_cast<void*>(&Detour)));
        EXPECT_NE(g_pOriginal, reinterpret_cast<void*>(fn)) << "a trampoline calls the original";
        // The patched entry leads to Detour, which calls the trampoline and adds the mark:
        // argument 5 gives 1005, then 1001005.
        EXPECT_EQ(fn(c.argument), c.expected + 1000000);
        EXPECT_EQ(g_nDetourCalls, 1);
        // Calling the trampoline directly skips the detour, so the count stays at 1.
        EXPECT_EQ(reinterpret_cast<TestFn>(g_pOriginal)(c.argument), c.expected);
        ASSERT_TRUE(DetachOne());
        EXPECT_EQ(g_pOriginal, reinterpret_cast<void*>(fn));
        EXPECT_EQ(fn(c.argument), c.expected);
        EXPECT_EQ(g_nDetourCalls, 1);
    }
}

TEST(Intercept, AFunctionThatBeginsWithAJumpIsFollowed)
{
    const CTestCode& code = TestCode();
    g_nDetourCalls = 0;
    ASSERT_TRUE(AttachOne(reinterpret_cast<void*>(code.jumpsFirst), reinterpret_cast<void*>(&Detour)));
    EXPECT_EQ(code.jumpsFirst(1), 1001 + 1000000);
    // jumpsFirst jumps to ripRelative, and Attach patches that target instead of the jump. Calls
    // by either name are intercepted, which makes two detour calls.
    EXPECT_EQ(code.ripRelative(2), 1002 + 1000000) << "the jump's target carries the interception";
    EXPECT_EQ(g_nDetourCalls, 2);
    ASSERT_TRUE(DetachOne());
    EXPECT_EQ(code.jumpsFirst(1), 1001);
}

TEST(Intercept, CodeThatCannotBeMovedIsRefusedUntouched)
{
    const CTestCode& code = TestCode();
    const struct {
        const char* name;
        TestFn fn;
        InterceptError error;
        int64_t expected;
    } cases[] = {
        {"too short", code.tooShort, InterceptError::TooShort, 9},
        {"unknown instruction", code.vexFirst, InterceptError::UnknownInstruction, 7},
        {"branch into the patch", code.branchIntoPatch, InterceptError::BranchIntoPatch, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t before[16];
        // The first 16 bytes are kept to show that a refusal leaves the code as it was, not merely
        // still working.
        std::memcpy(before, reinterpret_cast<void*>(c.fn), sizeof(before));
        InterceptError error = InterceptError::None;
        EXPECT_FALSE(AttachOne(reinterpret_cast<void*>(c.fn), reinterpret_cast<void*>(&Detour), &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(std::memcmp(before, reinterpret_cast<void*>(c.fn), sizeof(before)), 0);
        EXPECT_EQ(c.fn(7), c.expected);
    }
}

TEST(Intercept, UncommittedTransactionWritesNothing)
{
    TestFn fn = TestCode().callsHelper;
    g_pOriginal = reinterpret_cast<void*>(fn);
    {
        // The inner scope destroys the transaction without a commit before the slot and the
        // function are checked.
        CInterceptTransaction transaction;
        ASSERT_EQ(transaction.Attach(&g_pOriginal, reinterpret_cast<void*>(&Detour)), InterceptError::None);
    }
    EXPECT_EQ(g_pOriginal, reinterpret_cast<void*>(fn));
    EXPECT_EQ(fn(4), 8);
}

TEST(Intercept, DetachOfSomethingNeverAttachedIsRefused)
{
    // Holds a plain function address, not a trampoline left by an attach, so there is nothing to
    // undo.
    void* p = reinterpret_cast<void*>(TestCode().ripRelative);
    CInterceptTransaction transaction;
    EXPECT_NE(transaction.Detach(&p, nullptr), InterceptError::None);
}

// Another thread calling the function all the while the patch is written.
TEST(Intercept, CommitWhileAnotherThreadRunsTheFunction)
{
    TestFn fn = TestCode().shortBranch;
    std::atomic<bool> stop{false};
    std::atomic<long> bad{0};
    std::thread caller([&] {
        while (!stop) {
            const int64_t r = fn(41);
            // A call may land before or after the switch, so 42 and 1000042 are both right.
            // Another value would mean that the thread ran through a half-changed function.
            if (r != 42 && r != 42 + 1000000)
                ++bad;
        }
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(AttachOne(reinterpret_cast<void*>(fn), reinterpret_cast<void*>(&Detour)));
        ASSERT_TRUE(DetachOne());
    }
    stop = true;
    // Joined before bad is read, so the last call is counted too.
    caller.join();
    EXPECT_EQ(bad, 0);
}

// A slot of its own, because this detour has another signature than TestFn and cannot share
// g_pOriginal.
void* g_pRealWaveOutWrite = nullptr;
int g_nWaveCalls = 0;

// Signature and calling convention must match waveOutWrite exactly, as its callers arrive here
// directly.
MMRESULT WINAPI CountingWaveOutWrite(HWAVEOUT h, LPWAVEHDR pHeader, UINT cb)
{
    ++g_nWaveCalls;
    return reinterpret_cast<decltype(&waveOutWrite)>(g_pRealWaveOutWrite)(h, pHeader, cb);
}

TEST(Intercept, WinmmWaveOutWrite)
{
    // The address comes from the DLL's export table, so the patch goes into the function itself
    // and also catches the ordinary calls below.
    g_pRealWaveOutWrite = reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"winmm.dll"), "waveOutWrite"));
    ASSERT_TRUE(g_pRealWaveOutWrite);
    WAVEHDR header{};
    char data[8] = "samples";
    header.lpData = data;
    header.dwBufferLength = sizeof(data);
    // A null handle needs no sound device. The result is kept as the answer to expect with and
    // without the interception.
    const MMRESULT unhooked = ::waveOutWrite(nullptr, &header, sizeof(header));
    {
        CInterceptTransaction transaction;
        ASSERT_EQ(transaction.Attach(&g_pRealWaveOutWrite, reinterpret_cast<void*>(&CountingWaveOutWrite)),
                  InterceptError::None);
        ASSERT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(::waveOutWrite(nullptr, &header, sizeof(header)), unhooked) << "the real function still answers";
    EXPECT_EQ(g_nWaveCalls, 1);
    {
        CInterceptTransaction transaction;
        ASSERT_EQ(transaction.Detach(&g_pRealWaveOutWrite, nullptr), InterceptError::None);
        ASSERT_TRUE(transaction.Commit());
    }
    // The same answer with the count still at 1 shows that the detour is out of the path.
    EXPECT_EQ(::waveOutWrite(nullptr, &header, sizeof(header)), unhooked);
    EXPECT_EQ(g_nWaveCalls, 1);
}

}  // namespace
