// Small functions written as machine code into executable memory, each with a prologue the
// interception must move in its own way. Each takes one integer argument (rcx) and returns one.
#pragma once

#include <cstdint>

using TestFn = int64_t (*)(int64_t);

struct CTestCode {
    TestFn ripRelative;      // mov rax, [rip+x] (1000); add rax, rcx; ret
    TestFn shortBranch;      // test rcx, rcx; je +; lea rax, [rcx+1]; ret; mov rax, -1; ret
    TestFn callsHelper;      // sub rsp, 0x28; call twice; add rsp, 0x28; ret   (2 * rcx)
    TestFn jumpsFirst;       // jmp rel32 to ripRelative
    TestFn tooShort;         // lea eax, [rcx+2]; ret
    TestFn vexFirst;         // vzeroupper; ... (not decoded)
    TestFn branchIntoPatch;  // xor eax, eax; je +0 (into the first five bytes); ...
};

// Made once per process; the memory stays.
const CTestCode& TestCode();
