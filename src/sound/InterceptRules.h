// Moving the first instructions of an x86-64 function elsewhere, so that a jump can replace them:
// instruction lengths, the operands that are relative to the instruction pointer, and the copy
// that still does what the original did from its new address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

enum class InterceptError {
    None,
    UnknownInstruction,  // outside the decoded set (VEX, 3DNow!, invalid in 64-bit mode)
    TooShort,            // the function ends before the patch fits
    BranchIntoPatch,     // a branch among the moved instructions leads into the overwritten bytes
    OutOfRange,          // a relative operand cannot reach its target from the new address
};

struct X86Instruction {
    size_t nLength = 0;   // 0: not decoded
    int nRipDispAt = -1;  // offset of a disp32 relative to the next instruction
    enum class Branch { None, Jcc8, Jmp8, Jcc32, Jmp32, Call32, Loop8 } branch = Branch::None;
    int nRelAt = -1;         // offset of a branch's relative operand
    bool bEndsFlow = false;  // ret, jmp, int3, ud2, hlt: no fall-through
};

X86Instruction DecodeX86(const uint8_t* pCode, size_t nAvailable) noexcept;

// Where a jump at pCode leads (jmp rel32 / rel8), or, for jmp [rip+disp32], the address of the
// pointer it jumps through (bIndirect set). None when pCode is no such jump.
struct LeadingJump {
    uint64_t nAddress;
    bool bIndirect;
};
std::optional<LeadingJump> LeadingJumpOf(const uint8_t* pCode, size_t nAvailable, uint64_t nCodeAddress) noexcept;

// The moved instructions: at least nMinBytes whole instructions from the source, rewritten for
// nDestAddress, followed by a jump back to the first instruction not moved.
struct RelocatedCode {
    std::vector<uint8_t> bytes;
    size_t nMoved = 0;  // source bytes the copy replaces
    // Instruction starts: source offset -> copy offset, for threads caught inside the patch.
    std::vector<std::pair<size_t, size_t>> boundaries;
};
std::optional<RelocatedCode> RelocatePrologue(const uint8_t* pCode, size_t nAvailable, uint64_t nSourceAddress,
                                              uint64_t nDestAddress, size_t nMinBytes, InterceptError& error);

// jmp rel32 (5 bytes) from nFrom to nTo; none when out of reach.
std::optional<std::vector<uint8_t>> NearJump(uint64_t nFrom, uint64_t nTo);
// jmp [rip+0] followed by the absolute address (14 bytes): reaches anywhere.
std::vector<uint8_t> AbsoluteJump(uint64_t nTo);
inline constexpr size_t kNearJumpBytes = 5;
inline constexpr size_t kAbsoluteJumpBytes = 14;
