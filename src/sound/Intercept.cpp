#include "sound/Intercept.h"

#include "framework/Handles.h"

#include <tlhelp32.h>

#include <cstring>

namespace {

constexpr size_t kSlotBytes = 128;    // moved code, its jump back, and the jump to the detour
constexpr size_t kDetourJumpAt = 96;  // the jump to the detour sits at the end of the slot
constexpr size_t kMaxFollowedJumps = 8;
constexpr uint64_t kNearRange = 0x7FF00000;  // a little less than 2 GB either way

uint64_t AddressOf(const void* p) noexcept
{
    return reinterpret_cast<uint64_t>(p);
}

bool Readable(const void* p, size_t n) noexcept
{
    MEMORY_BASIC_INFORMATION mbi{};
    if (!::VirtualQuery(p, &mbi, sizeof(mbi)) || mbi.State != MEM_COMMIT)
        return false;
    if (mbi.Protect & (PAGE_NOACCESS | PAGE_GUARD))
        return false;
    return AddressOf(p) + n <= AddressOf(mbi.BaseAddress) + mbi.RegionSize;
}

// Follows import thunks and other jumps at the start to the code that does the work.
uint8_t* FollowLeadingJumps(uint8_t* pCode) noexcept
{
    for (size_t n = 0; n < kMaxFollowedJumps && Readable(pCode, 16); ++n) {
        const std::optional<LeadingJump> jump = LeadingJumpOf(pCode, 16, AddressOf(pCode));
        if (!jump)
            break;
        uint8_t* pNext = reinterpret_cast<uint8_t*>(jump->nAddress);
        if (jump->bIndirect) {
            if (!Readable(pNext, sizeof(void*)))
                break;
            std::memcpy(&pNext, pNext, sizeof(pNext));
        }
        if (!pNext || !Readable(pNext, 16))
            break;
        pCode = pNext;
    }
    return pCode;
}

// How many bytes of the function can be read for decoding (up to 64).
size_t ReadableBytes(const uint8_t* pCode) noexcept
{
    MEMORY_BASIC_INFORMATION mbi{};
    if (!::VirtualQuery(pCode, &mbi, sizeof(mbi)) || mbi.State != MEM_COMMIT)
        return 0;
    const uint64_t end = AddressOf(mbi.BaseAddress) + mbi.RegionSize;
    const uint64_t n = end - AddressOf(pCode);
    return n < 64 ? static_cast<size_t>(n) : 64;
}

void* TryAllocateAt(uint64_t at) noexcept
{
    return ::VirtualAlloc(reinterpret_cast<void*>(at), kSlotBytes, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
}

// An executable slot within reach of a rel32 jump from near, or anywhere when that fails. Slots
// are never given back: a thread may still run in one, or return into it, after a detach.
uint8_t* AllocateSlot(const uint8_t* pNear, bool& bNear) noexcept
{
    SYSTEM_INFO si{};
    ::GetSystemInfo(&si);
    const uint64_t g = si.dwAllocationGranularity;
    const uint64_t centre = AddressOf(pNear) & ~(g - 1);
    const uint64_t low = centre > kNearRange + g ? centre - kNearRange : g;
    const uint64_t high = centre + kNearRange;
    bNear = true;
    // Below, skipping whole allocations at a time.
    for (uint64_t at = centre - g; at >= low && at < centre;) {
        MEMORY_BASIC_INFORMATION mbi{};
        if (!::VirtualQuery(reinterpret_cast<void*>(at), &mbi, sizeof(mbi)))
            break;
        if (mbi.State == MEM_FREE) {
            if (void* p = TryAllocateAt(at))
                return static_cast<uint8_t*>(p);
            at -= g;
        } else {
            const uint64_t base = AddressOf(mbi.AllocationBase) & ~(g - 1);
            if (base < g)
                break;
            at = base - g;
        }
    }
    // Above, skipping whole regions.
    for (uint64_t at = centre + g; at <= high;) {
        MEMORY_BASIC_INFORMATION mbi{};
        if (!::VirtualQuery(reinterpret_cast<void*>(at), &mbi, sizeof(mbi)))
            break;
        if (mbi.State == MEM_FREE) {
            if (void* p = TryAllocateAt(at))
                return static_cast<uint8_t*>(p);
        }
        const uint64_t next = (AddressOf(mbi.BaseAddress) + mbi.RegionSize + g - 1) & ~(g - 1);
        at = next > at ? next : at + g;
    }
    bNear = false;
    return static_cast<uint8_t*>(::VirtualAlloc(nullptr, kSlotBytes, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE));
}

struct CSuspendedThread {
    COwnedHandle thread;
};

}  // namespace

struct CInterceptTransaction::Change {
    void** ppPointer = nullptr;
    uint8_t* pTarget = nullptr;                         // the bytes overwritten
    std::vector<uint8_t> newBytes;                      // written at pTarget
    std::vector<uint8_t> oldBytes;                      // what they replace
    void* pNewPointer = nullptr;                        // *ppPointer after the commit
    uint8_t* pSlot = nullptr;                           // attach: the trampoline
    std::vector<std::pair<size_t, size_t>> boundaries;  // source offset -> trampoline offset
    bool bAttach = true;
};

namespace {

// Detached trampolines keep the record of what they moved, so a detach can put it back.
struct CTrampolineRecord {
    uint8_t* pSlot;
    uint8_t* pTarget;
    std::vector<uint8_t> original;
    std::vector<uint8_t> patch;
    std::vector<std::pair<size_t, size_t>> boundaries;
};
std::vector<CTrampolineRecord>& Trampolines()
{
    static std::vector<CTrampolineRecord> records;
    return records;
}

}  // namespace

CInterceptTransaction::CInterceptTransaction() noexcept = default;

CInterceptTransaction::~CInterceptTransaction()
{
    if (m_bDone)
        return;
    for (const auto& change : m_changes) {
        if (change->bAttach && change->pSlot)
            ::VirtualFree(change->pSlot, 0, MEM_RELEASE);
    }
}

InterceptError CInterceptTransaction::Attach(void** ppPointer, void* pDetour)
{
    if (m_bDone || !ppPointer || !*ppPointer || !pDetour)
        return InterceptError::UnknownInstruction;
    uint8_t* pTarget = FollowLeadingJumps(static_cast<uint8_t*>(*ppPointer));
    const size_t nAvailable = ReadableBytes(pTarget);
    if (nAvailable == 0)
        return InterceptError::UnknownInstruction;
    for (const auto& other : m_changes) {
        if (other->pTarget == pTarget)
            return InterceptError::BranchIntoPatch;  // one interception per function
    }

    bool bNear = false;
    uint8_t* pSlot = AllocateSlot(pTarget, bNear);
    if (!pSlot)
        return InterceptError::OutOfRange;
    auto change = std::make_unique<Change>();
    change->ppPointer = ppPointer;
    change->pTarget = pTarget;
    change->pSlot = pSlot;

    // A slot within reach takes a 5-byte jump to its jump to the detour; otherwise the function
    // itself gets the 14-byte absolute jump.
    InterceptError error = InterceptError::None;
    std::optional<std::vector<uint8_t>> patch;
    if (bNear)
        patch = NearJump(AddressOf(pTarget), AddressOf(pSlot + kDetourJumpAt));
    if (!patch)
        patch = AbsoluteJump(AddressOf(pDetour));
    std::optional<RelocatedCode> moved =
        RelocatePrologue(pTarget, nAvailable, AddressOf(pTarget), AddressOf(pSlot), patch->size(), error);
    if (!moved || moved->bytes.size() > kDetourJumpAt) {
        ::VirtualFree(pSlot, 0, MEM_RELEASE);
        return moved ? InterceptError::OutOfRange : error;
    }
    std::memcpy(pSlot, moved->bytes.data(), moved->bytes.size());
    const std::vector<uint8_t> toDetour = AbsoluteJump(AddressOf(pDetour));
    std::memcpy(pSlot + kDetourJumpAt, toDetour.data(), toDetour.size());
    // The moved bytes beyond the jump keep what they were: only whole instructions are replaced,
    // and bytes after the jump are never run.
    change->newBytes = *patch;
    change->newBytes.resize(moved->nMoved, 0xCC);
    change->oldBytes.assign(pTarget, pTarget + moved->nMoved);
    change->pNewPointer = pSlot;
    change->boundaries = moved->boundaries;
    change->bAttach = true;
    m_changes.push_back(std::move(change));
    return InterceptError::None;
}

InterceptError CInterceptTransaction::Detach(void** ppPointer, void*)
{
    if (m_bDone || !ppPointer || !*ppPointer)
        return InterceptError::UnknownInstruction;
    for (const CTrampolineRecord& record : Trampolines()) {
        if (record.pSlot != *ppPointer)
            continue;
        if (std::memcmp(record.pTarget, record.patch.data(), record.patch.size()) != 0)
            return InterceptError::BranchIntoPatch;  // someone else has written over our jump
        auto change = std::make_unique<Change>();
        change->ppPointer = ppPointer;
        change->pTarget = record.pTarget;
        change->newBytes = record.original;
        change->oldBytes = record.patch;
        change->pNewPointer = record.pTarget;
        change->pSlot = record.pSlot;
        change->boundaries = record.boundaries;
        change->bAttach = false;
        m_changes.push_back(std::move(change));
        return InterceptError::None;
    }
    return InterceptError::UnknownInstruction;
}

bool CInterceptTransaction::Commit()
{
    if (m_bDone)
        return false;
    m_bDone = true;

    // Everything that allocates happens before other threads stop: one of them may hold the
    // heap's or the loader's lock. Page protection is changed outside the stop too.
    std::vector<DWORD> oldProtect(m_changes.size(), 0);
    bool bWritable = true;
    for (size_t i = 0; i < m_changes.size(); ++i) {
        bWritable = ::VirtualProtect(m_changes[i]->pTarget, m_changes[i]->newBytes.size(), PAGE_EXECUTE_READWRITE,
                                     &oldProtect[i]) &&
                    bWritable;
    }
    std::vector<CSuspendedThread> suspended;
    std::vector<DWORD> threadIds;
    {
        COwnedFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
        THREADENTRY32 te{};
        te.dwSize = sizeof(te);
        if (snapshot && ::Thread32First(snapshot.Get(), &te)) {
            do {
                if (te.th32OwnerProcessID == ::GetCurrentProcessId() && te.th32ThreadID != ::GetCurrentThreadId())
                    threadIds.push_back(te.th32ThreadID);
                te.dwSize = sizeof(te);
            } while (::Thread32Next(snapshot.Get(), &te));
        }
    }
    suspended.reserve(threadIds.size());
    if (bWritable) {
        for (DWORD id : threadIds) {
            COwnedHandle thread(::OpenThread(
                THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, id));
            if (thread && ::SuspendThread(thread.Get()) != static_cast<DWORD>(-1))
                suspended.push_back({std::move(thread)});
        }
        for (const auto& change : m_changes) {
            std::memcpy(change->pTarget, change->newBytes.data(), change->newBytes.size());
            ::FlushInstructionCache(::GetCurrentProcess(), change->pTarget, change->newBytes.size());
        }
        // A thread stopped inside replaced bytes continues at the same instruction in their new place.
        for (CSuspendedThread& s : suspended) {
            CONTEXT ctx{};
            ctx.ContextFlags = CONTEXT_CONTROL;
            if (!::GetThreadContext(s.thread.Get(), &ctx))
                continue;
            for (const auto& change : m_changes) {
                const uint64_t from = change->bAttach ? AddressOf(change->pTarget) : AddressOf(change->pSlot);
                for (const auto& [sourceAt, copyAt] : change->boundaries) {
                    const size_t fromAt = change->bAttach ? sourceAt : copyAt;
                    const size_t toAt = change->bAttach ? copyAt : sourceAt;
                    if (ctx.Rip == from + fromAt) {
                        ctx.Rip = AddressOf(change->bAttach ? change->pSlot : change->pTarget) + toAt;
                        ::SetThreadContext(s.thread.Get(), &ctx);
                    }
                }
            }
        }
        // Before any thread runs on: a replacement entered from here on calls the original through
        // the pointer, never the function it replaces.
        for (const auto& change : m_changes)
            *change->ppPointer = change->pNewPointer;
        for (CSuspendedThread& s : suspended)
            ::ResumeThread(s.thread.Get());
    }
    for (size_t i = 0; i < m_changes.size(); ++i) {
        DWORD unused = 0;
        if (oldProtect[i])
            ::VirtualProtect(m_changes[i]->pTarget, m_changes[i]->newBytes.size(), oldProtect[i], &unused);
    }
    if (!bWritable) {
        for (const auto& change : m_changes) {
            if (change->bAttach)
                ::VirtualFree(change->pSlot, 0, MEM_RELEASE);
        }
        return false;
    }
    for (const auto& change : m_changes) {
        if (change->bAttach) {
            DWORD unused = 0;
            ::VirtualProtect(change->pSlot, kSlotBytes, PAGE_EXECUTE_READ, &unused);
            Trampolines().push_back(
                {change->pSlot, change->pTarget, change->oldBytes, change->newBytes, change->boundaries});
        } else {
            auto& records = Trampolines();
            for (auto it = records.begin(); it != records.end(); ++it) {
                if (it->pSlot == change->pSlot) {
                    records.erase(it);
                    break;
                }
            }
        }
    }
    return true;
}
