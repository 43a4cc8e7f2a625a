// Intercepting functions of this process: the start of a function is replaced by a jump to a
// replacement, which calls the original through a trampoline (the moved first instructions and a
// jump back). Changes are collected in a transaction and written together, or not at all.
#pragma once

#include "sound/InterceptRules.h"

#include <windows.h>

#include <memory>
#include <vector>

class CInterceptTransaction {
public:
    CInterceptTransaction() noexcept;
    CInterceptTransaction(const CInterceptTransaction&) = delete;
    CInterceptTransaction& operator=(const CInterceptTransaction&) = delete;
    // What was not committed is dropped; nothing of it was written.
    ~CInterceptTransaction();

    // *ppPointer is the function. From Commit on, calls of it reach pDetour and *ppPointer calls the
    // original. A function that begins with a jump (an import thunk) is followed to its target.
    // Refused (and nothing written at commit) for code that cannot be moved: too short a function,
    // an unknown instruction, a branch back into the overwritten bytes.
    InterceptError Attach(void** ppPointer, void* pDetour);
    // *ppPointer is a trampoline Attach gave; from Commit on, the function is what it was and
    // *ppPointer is the function again. Refused when the function's start is no longer our jump.
    InterceptError Detach(void** ppPointer, void* pDetour);
    // Writes every change with the process's other threads suspended (a thread inside the
    // overwritten bytes is moved to the same instruction in the copy). False when a change could
    // not be written; then none is.
    bool Commit();

    struct Change;

private:
    std::vector<std::unique_ptr<Change>> m_changes;
    bool m_bDone = false;
};
