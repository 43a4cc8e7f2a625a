/*
 * Assembles small x64 functions byte by byte into one executable page and hands out typed pointers
 * to them. Make places each piece through CWriter, works out relative displacements from the final
 * addresses, and flushes the instruction cache before any pointer leaves it. Pieces that others
 * refer to, such as the constant and the helper, are laid down first.
 */
#include "TestCode.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

struct CWriter {
    uint8_t* pBase;
    size_t nAt = 0;
    uint8_t* Begin()
    {
        // Rounds up to the next multiple of 16, so the 8 bytes of data at offset 0 put the first
        // function at offset 16.
        nAt = (nAt + 15) & ~size_t{15};
        return pBase + nAt;
    }
    void Put(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            pBase[nAt++] = b;
    }
    void PutInt32(int32_t v)
    {
        std::memcpy(pBase + nAt, &v, 4);
        nAt += 4;
    }
};

CTestCode Make()
{
    auto* pBase =
        static_cast<uint8_t*>(::VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    CWriter w{pBase};
    CTestCode code{};

    uint8_t* pData = w.Begin();
    const int64_t thousand = 1000;
    std::memcpy(pData, &thousand, 8);
    w.nAt += 8;

    uint8_t* p = w.Begin();
    w.Put({0x48, 0x8B, 0x05});
    // RIP-relative operands count from the end of the instruction, here 3 opcode bytes plus 4 of
    // displacement: 0 - (16 + 7) = -23.
    w.PutInt32(static_cast<int32_t>(pData - (p + 7)));
    w.Put({0x48, 0x01, 0xC8, 0xC3});
    code.ripRelative = reinterpret_cast<TestFn>(p);

    p = w.Begin();
    w.Put({0x48, 0x85, 0xC9, 0x74, 0x05, 0x48, 0x8D, 0x41, 0x01, 0xC3, 0x48, 0xC7, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xC3});
    code.shortBranch = reinterpret_cast<TestFn>(p);

    uint8_t* pHelper = w.Begin();
    w.Put({0x48, 0x8D, 0x04, 0x09, 0xC3});  // lea rax, [rcx+rcx]; ret
    p = w.Begin();
    w.Put({0x48, 0x83, 0xEC, 0x28, 0xE8});
    // The call ends 9 bytes in: 4 for the stack adjustment, 5 for the call itself.
    w.PutInt32(static_cast<int32_t>(pHelper - (p + 9)));
    w.Put({0x48, 0x83, 0xC4, 0x28, 0xC3});
    code.callsHelper = reinterpret_cast<TestFn>(p);

    p = w.Begin();
    w.Put({0xE9});
    w.PutInt32(static_cast<int32_t>(reinterpret_cast<uint8_t*>(code.ripRelative) - (p + 5)));
    code.jumpsFirst = reinterpret_cast<TestFn>(p);

    p = w.Begin();
    // Only four bytes of code, one less than a five-byte jump needs; int3 padding follows.
    w.Put({0x8D, 0x41, 0x02, 0xC3, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC});
    code.tooShort = reinterpret_cast<TestFn>(p);

    p = w.Begin();
    w.Put({0xC5, 0xF8, 0x77, 0x48, 0x89, 0xC8, 0xC3});  // vzeroupper; mov rax, rcx; ret
    code.vexFirst = reinterpret_cast<TestFn>(p);

    p = w.Begin();
    w.Put({0x31, 0xC0, 0x74, 0x00, 0x90, 0x48, 0x89, 0xC8, 0xC3});  // xor eax,eax; je +0; nop; mov rax,rcx; ret
    code.branchIntoPatch = reinterpret_cast<TestFn>(p);

    ::FlushInstructionCache(::GetCurrentProcess(), pBase, 4096);
    return code;
}

}  // namespace

const CTestCode& TestCode()
{
    static const CTestCode code = Make();
    return code;
}
