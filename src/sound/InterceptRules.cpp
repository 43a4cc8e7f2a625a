/*
 * Does the byte-level work of moving the start of an x64 function elsewhere, so that a jump can
 * take its place. RelocatePrologue has DecodeX86 measure one instruction after another, copies
 * each with its relative fields corrected, and closes the copy with an AbsoluteJump to the rest of
 * the function. LeadingJumpOf serves to find the code behind a jump, and NearJump to build the
 * shorter patch. All of it works on byte buffers and on addresses given as numbers, and writes
 * nothing into the function itself. An instruction the decoder does not know stops the move, since
 * a wrong length would cut the code in the wrong place.
 */
#include "sound/InterceptRules.h"

#include <cstring>

namespace {

bool FitsInt32(int64_t v) noexcept
{
    // Distances are computed in 64 bits and tested here before they are narrowed; a rel32 field
    // reaches about 2 GB either way.
    return v >= INT32_MIN && v <= INT32_MAX;
}

int32_t ReadInt32(const uint8_t* p) noexcept
{
    int32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void WriteInt32(uint8_t* p, int32_t v) noexcept
{
    std::memcpy(p, &v, sizeof(v));
}

void AppendInt32(std::vector<uint8_t>& out, int32_t v)
{
    uint8_t b[4];
    WriteInt32(b, v);
    out.insert(out.end(), b, b + 4);
}

void AppendUInt64(std::vector<uint8_t>& out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Length of a ModRM operand (ModRM, SIB, displacement) starting at p; sets the disp32 offset of
// a rip-relative form. 0 when it runs past the end.
size_t ModRmLength(const uint8_t* p, size_t nAvailable, size_t nAt, int& nRipDispAt) noexcept
{
    if (nAvailable < 1)
        return 0;
    const uint8_t modrm = p[0];
    const int mod = modrm >> 6;
    const int rm = modrm & 7;
    size_t n = 1;
    if (mod == 3)
        return n;
    // With a memory operand, rm 4 announces a SIB byte. In 44 24 08 (mod 1, rm 4) the ModRM byte,
    // the SIB byte and one displacement byte make 3.
    if (rm == 4) {
        if (nAvailable < 2)
            return 0;
        const int base = p[1] & 7;
        n = 2;
        // No base register but a 32-bit displacement. It is not relative to rip, so nRipDispAt
        // stays unset and the bytes can be copied as they are.
        if (mod == 0 && base == 5)
            n += 4;
    } else if (mod == 0 && rm == 5) {
        // The displacement directly follows the ModRM byte, hence nAt + 1. It counts from the next
        // instruction, so it has to be corrected when the instruction moves.
        nRipDispAt = static_cast<int>(nAt + 1);
        n += 4;
    }
    if (mod == 1)
        n += 1;
    else if (mod == 2)
        n += 4;
    return n <= nAvailable ? n : 0;
}

}  // namespace

// Finds an instruction's length and the fields that depend on its address, and no more about its
// meaning. Each opcode case sets bModRm and nImm and then calls finish, which adds up the rest: 48
// 83 EC 28 is a REX, the opcode, a ModRM byte and one immediate byte, 4 in all. An empty result
// stands for bytes that are unknown or cut off by nAvailable.
X86Instruction DecodeX86(const uint8_t* pCode, size_t nAvailable) noexcept
{
    X86Instruction ins;
    size_t i = 0;
    bool bOperand16 = false;
    bool bAddress32 = false;
    bool bRexW = false;
    // Legacy prefixes, then at most one REX directly before the opcode.
    for (; i < nAvailable && i < 14; ++i) {
        const uint8_t b = pCode[i];
        if (b == 0x66)
            bOperand16 = true;
        else if (b == 0x67)
            bAddress32 = true;
        else if (b == 0xF0 || b == 0xF2 || b == 0xF3 || b == 0x2E || b == 0x3E || b == 0x26 || b == 0x36 || b == 0x64 ||
                 b == 0x65)
            continue;
        else
            break;
    }
    // A legacy prefix after the REX is taken as the opcode and, matching no case below, gives an
    // empty result.
    if (i < nAvailable && (pCode[i] & 0xF0) == 0x40) {
        bRexW = (pCode[i] & 0x08) != 0;
        ++i;
    }
    if (i >= nAvailable)
        return {};
    const uint8_t op = pCode[i++];
    const size_t nImmZ = bOperand16 ? 2 : 4;
    bool bModRm = false;
    size_t nImm = 0;

    // Captures by reference, so bModRm and nImm must be set before the call. The operand is
    // measured first because the immediate comes after it.
    auto finish = [&]() -> X86Instruction {
        if (bModRm) {
            const size_t n = ModRmLength(pCode + i, nAvailable - i, i, ins.nRipDispAt);
            if (n == 0)
                return {};
            i += n;
        }
        if (i + nImm > nAvailable)
            return {};
        i += nImm;
        ins.nLength = i;
        return ins;
    };
    auto relative = [&](X86Instruction::Branch kind, size_t nSize) -> X86Instruction {
        ins.branch = kind;
        // The offset starts right after the opcode, as these branches have no ModRM byte.
        // RelocatePrologue relies on this when it reads a condition from the byte before nRelAt.
        ins.nRelAt = static_cast<int>(i);
        nImm = nSize;
        return finish();
    };

    if (op == 0x0F) {
        if (i >= nAvailable)
            return {};
        const uint8_t op2 = pCode[i++];
        if (op2 >= 0x80 && op2 <= 0x8F)
            return relative(X86Instruction::Branch::Jcc32, 4);
        if (op2 == 0x0B) {  // ud2
            ins.bEndsFlow = true;
            return finish();
        }
        if (op2 == 0x05 || op2 == 0x31 || op2 == 0xA2 || (op2 >= 0xC8 && op2 <= 0xCF))
            return finish();  // syscall, rdtsc, cpuid, bswap
        // 0F 38 and 0F 3A lead to further opcode tables, so one more opcode byte is skipped.
        // Instructions of the 3A table also end in an immediate byte.
        if (op2 == 0x38) {
            if (i >= nAvailable)
                return {};
            ++i;
            bModRm = true;
            return finish();
        }
        if (op2 == 0x3A) {
            if (i >= nAvailable)
                return {};
            ++i;
            bModRm = true;
            nImm = 1;
            return finish();
        }
        if (op2 == 0x70 || op2 == 0x71 || op2 == 0x72 || op2 == 0x73 || op2 == 0xA4 || op2 == 0xAC || op2 == 0xBA ||
            op2 == 0xC2 || op2 == 0xC4 || op2 == 0xC5 || op2 == 0xC6) {
            bModRm = true;
            nImm = 1;
            return finish();
        }
        // These have a ModRM operand and no immediate. An opcode missing from the list, such as 0F
        // 77, is refused.
        const bool bModRmGroup =
            (op2 <= 0x03) || op2 == 0x0D || (op2 >= 0x10 && op2 <= 0x17) || (op2 >= 0x18 && op2 <= 0x1F) ||
            (op2 >= 0x28 && op2 <= 0x2F) || (op2 >= 0x40 && op2 <= 0x6F) || (op2 >= 0x74 && op2 <= 0x76) ||
            (op2 >= 0x7E && op2 <= 0x7F) || (op2 >= 0x90 && op2 <= 0x9F) || op2 == 0xA3 || op2 == 0xA5 || op2 == 0xAB ||
            op2 == 0xAD || op2 == 0xAE || op2 == 0xAF || (op2 >= 0xB0 && op2 <= 0xB1) || op2 == 0xB3 ||
            (op2 >= 0xB6 && op2 <= 0xB7) || (op2 >= 0xBB && op2 <= 0xC1) || op2 == 0xC3 || op2 == 0xC7 || op2 >= 0xD0;
        if (!bModRmGroup || op2 == 0xFF)
            return {};
        bModRm = true;
        return finish();
    }

    if (op < 0x40) {
        const uint8_t low = op & 7;
        // 06/07/0E/16/17/1E/1F/27/2F/37/3F are invalid in 64-bit mode; the rest of x6/x7 are prefixes.
        if (low == 6 || low == 7)
            return {};
        // The arithmetic opcodes come in rows of eight with the same layout: four forms with
        // ModRM, then the accumulator with one immediate byte, then with a full-size one. So 05
        // and four bytes is an add of length 5.
        if (low <= 3)
            bModRm = true;
        else if (low == 4)
            nImm = 1;
        else
            nImm = nImmZ;
        return finish();
    }
    if (op >= 0x50 && op <= 0x5F)
        return finish();
    if (op == 0x63) {
        bModRm = true;
        return finish();
    }
    if (op == 0x68) {
        nImm = nImmZ;
        return finish();
    }
    if (op == 0x69 || op == 0x6B) {
        bModRm = true;
        nImm = op == 0x69 ? nImmZ : 1;
        return finish();
    }
    if (op == 0x6A) {
        nImm = 1;
        return finish();
    }
    if (op >= 0x6C && op <= 0x6F)
        return finish();
    if (op >= 0x70 && op <= 0x7F)
        return relative(X86Instruction::Branch::Jcc8, 1);
    if (op == 0x80 || op == 0x83 || op == 0xC0 || op == 0xC1 || op == 0xC6) {
        bModRm = true;
        nImm = 1;
        return finish();
    }
    if (op == 0x81 || op == 0xC7) {
        bModRm = true;
        nImm = nImmZ;
        return finish();
    }
    if (op >= 0x84 && op <= 0x8F) {
        bModRm = true;
        return finish();
    }
    if (op >= 0x90 && op <= 0x9F && op != 0x9A)
        return finish();
    // These moves hold a whole address, whose size depends on the 67 prefix and not on the size of
    // the data.
    if (op >= 0xA0 && op <= 0xA3) {
        nImm = bAddress32 ? 4 : 8;  // absolute memory offset
        return finish();
    }
    if ((op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF))
        return finish();
    if (op == 0xA8) {
        nImm = 1;
        return finish();
    }
    if (op == 0xA9) {
        nImm = nImmZ;
        return finish();
    }
    if (op >= 0xB0 && op <= 0xB7) {
        nImm = 1;
        return finish();
    }
    if (op >= 0xB8 && op <= 0xBF) {
        // With REX.W this is the move that carries a full 64-bit constant: 48 B8 and eight bytes,
        // 10 in all.
        nImm = bRexW ? 8 : nImmZ;
        return finish();
    }
    if (op == 0xC2 || op == 0xCA) {
        ins.bEndsFlow = true;
        nImm = 2;
        return finish();
    }
    if (op == 0xC3 || op == 0xCB || op == 0xCC || op == 0xCF || op == 0xF4) {
        ins.bEndsFlow = true;
        return finish();
    }
    if (op == 0xC8) {
        nImm = 3;
        return finish();
    }
    if (op == 0xC9 || op == 0xF1 || op == 0xF5 || (op >= 0xF8 && op <= 0xFD) || op == 0xD7 ||
        (op >= 0xEC && op <= 0xEF))
        return finish();
    if (op == 0xCD || (op >= 0xE4 && op <= 0xE7)) {
        nImm = 1;
        return finish();
    }
    if ((op >= 0xD0 && op <= 0xD3) || (op >= 0xD8 && op <= 0xDF) || op == 0xFE) {
        bModRm = true;
        return finish();
    }
    if (op >= 0xE0 && op <= 0xE3)
        return relative(X86Instruction::Branch::Loop8, 1);
    if (op == 0xE8)
        return relative(X86Instruction::Branch::Call32, 4);
    if (op == 0xE9) {
        ins.bEndsFlow = true;
        return relative(X86Instruction::Branch::Jmp32, 4);
    }
    if (op == 0xEB) {
        ins.bEndsFlow = true;
        return relative(X86Instruction::Branch::Jmp8, 1);
    }
    if (op == 0xF6 || op == 0xF7) {
        if (i >= nAvailable)
            return {};
        // The reg field of the ModRM byte selects the operation, and only the test forms, 0 and 1,
        // have an immediate. F6 C1 01 has reg 0 and takes 3 bytes; F7 D8 has reg 3 and takes 2.
        const int reg = (pCode[i] >> 3) & 7;
        bModRm = true;
        if (reg <= 1)
            nImm = op == 0xF6 ? 1 : nImmZ;
        return finish();
    }
    if (op == 0xFF) {
        if (i >= nAvailable)
            return {};
        const int reg = (pCode[i] >> 3) & 7;
        if (reg == 7)
            return {};
        bModRm = true;
        // Forms 2 and 3 are calls, which return to the next instruction, so the flow goes on after
        // them.
        ins.bEndsFlow = reg == 4 || reg == 5;  // jmp r/m
        return finish();
    }
    // 06.., 60-62, 82, 9A, C4/C5 (VEX), CE, D4-D6, EA: invalid in 64-bit mode or not decoded.
    return {};
}

// Looks at the first instruction only. Offsets count from its end: E9 FB 0F 00 00 at 0x1000 leads
// to 0x1000 + 5 + 0xFFB = 0x2000. For the indirect form the result is the address where the target
// is stored, and the caller has to read the pointer there.
std::optional<LeadingJump> LeadingJumpOf(const uint8_t* pCode, size_t nAvailable, uint64_t nCodeAddress) noexcept
{
    if (nAvailable >= 5 && pCode[0] == 0xE9)
        return LeadingJump{nCodeAddress + 5 + static_cast<int64_t>(ReadInt32(pCode + 1)), false};
    if (nAvailable >= 2 && pCode[0] == 0xEB)
        return LeadingJump{nCodeAddress + 2 + static_cast<int8_t>(pCode[1]), false};
    size_t i = 0;
    if (nAvailable >= 1 && (pCode[0] & 0xF0) == 0x40)
        i = 1;  // REX (48 FF 25 is how some linkers write an import jump)
    if (nAvailable >= i + 6 && pCode[i] == 0xFF && pCode[i + 1] == 0x25)
        return LeadingJump{nCodeAddress + i + 6 + static_cast<int64_t>(ReadInt32(pCode + i + 2)), true};
    return std::nullopt;
}

// Takes whole instructions until nMinBytes are covered, so nMoved may be larger: with 5 asked for,
// instructions of 4 and 3 bytes give 7. On failure the result is empty and error holds the reason.
std::optional<RelocatedCode> RelocatePrologue(const uint8_t* pCode, size_t nAvailable, uint64_t nSourceAddress,
                                              uint64_t nDestAddress, size_t nMinBytes, InterceptError& error)
{
    RelocatedCode out;
    std::vector<uint64_t> branchTargets;
    size_t at = 0;
    while (at < nMinBytes) {
        const X86Instruction ins = DecodeX86(pCode + at, nAvailable - at);
        if (ins.nLength == 0) {
            error = InterceptError::UnknownInstruction;
            return std::nullopt;
        }
        // If the code ends before nMinBytes, the patch would run over whatever follows the
        // function. A final instruction that reaches the size is accepted and ends the loop.
        if (ins.bEndsFlow && at + ins.nLength < nMinBytes) {
            error = InterceptError::TooShort;
            return std::nullopt;
        }
        if (ins.branch == X86Instruction::Branch::Loop8) {
            error = InterceptError::OutOfRange;  // loop and jrcxz have no longer form
            return std::nullopt;
        }
        const uint64_t src = nSourceAddress + at;
        const size_t copyAt = out.bytes.size();
        // The two offsets part once a short branch has grown: after a leading 74 xx the next
        // instruction is at 2 in the source and at 6 in the copy. CInterceptTransaction::Commit
        // uses the pairs to move threads stopped in between.
        out.boundaries.emplace_back(at, copyAt);
        const uint8_t* p = pCode + at;
        if (ins.branch == X86Instruction::Branch::Jcc8 || ins.branch == X86Instruction::Branch::Jmp8) {
            const uint64_t target = src + ins.nLength + static_cast<int8_t>(p[ins.nRelAt]);
            branchTargets.push_back(target);
            // The short forms become their rel32 forms (prefixes before a short branch are hints).
            const bool bJcc = ins.branch == X86Instruction::Branch::Jcc8;
            const size_t nNew = bJcc ? 6 : 5;
            // The offset is worked out anew from the end of the longer form. 74 10 at 0x1000 goes
            // to 0x1012; copied to 0x3000 as 6 bytes it needs 0x1012 - 0x3006 = -0x1FF4.
            const int64_t rel = static_cast<int64_t>(target - (nDestAddress + copyAt + nNew));
            if (!FitsInt32(rel)) {
                error = InterceptError::OutOfRange;
                return std::nullopt;
            }
            if (bJcc) {
                out.bytes.push_back(0x0F);
                // Both forms keep the condition in the low four bits of the opcode, so 74 becomes
                // 0F 84.
                out.bytes.push_back(static_cast<uint8_t>(0x80 | (p[ins.nRelAt - 1] & 0x0F)));
            } else {
                out.bytes.push_back(0xE9);
            }
            AppendInt32(out.bytes, static_cast<int32_t>(rel));
        } else {
            out.bytes.insert(out.bytes.end(), p, p + ins.nLength);
            uint8_t* q = out.bytes.data() + copyAt;
            // A relative field reaches the same target from the new place when this distance is
            // added. From 0x1000 to 0x3000 delta is -0x2000, and an offset of 0x100 becomes
            // -0x1F00.
            const int64_t delta = static_cast<int64_t>(src - (nDestAddress + copyAt));
            if (ins.branch != X86Instruction::Branch::None) {
                const int32_t rel = ReadInt32(p + ins.nRelAt);
                branchTargets.push_back(src + ins.nLength + static_cast<int64_t>(rel));
                const int64_t moved = static_cast<int64_t>(rel) + delta;
                if (!FitsInt32(moved)) {
                    error = InterceptError::OutOfRange;
                    return std::nullopt;
                }
                WriteInt32(q + ins.nRelAt, static_cast<int32_t>(moved));
            }
            if (ins.nRipDispAt >= 0) {
                const int64_t moved = static_cast<int64_t>(ReadInt32(p + ins.nRipDispAt)) + delta;
                if (!FitsInt32(moved)) {
                    error = InterceptError::OutOfRange;
                    return std::nullopt;
                }
                WriteInt32(q + ins.nRipDispAt, static_cast<int32_t>(moved));
            }
        }
        at += ins.nLength;
        if (ins.bEndsFlow)
            break;
    }
    out.nMoved = at;
    for (uint64_t target : branchTargets) {
        // Checked after the loop, when nMoved is known. A target at the first byte is let through
        // because a whole instruction, the patch's jump, begins there; from nMoved on the code is
        // unchanged.
        if (target > nSourceAddress && target < nSourceAddress + out.nMoved) {
            error = InterceptError::BranchIntoPatch;
            return std::nullopt;
        }
    }
    // Leads to the first source instruction that was not moved. The absolute form is used because
    // the copy may lie at any distance.
    const std::vector<uint8_t> back = AbsoluteJump(nSourceAddress + out.nMoved);
    out.bytes.insert(out.bytes.end(), back.begin(), back.end());
    error = InterceptError::None;
    return out;
}

std::optional<std::vector<uint8_t>> NearJump(uint64_t nFrom, uint64_t nTo)
{
    // The distance counts from the end of the jump. When it does not fit, the result is empty and
    // CInterceptTransaction::Attach turns to AbsoluteJump.
    const int64_t rel = static_cast<int64_t>(nTo - (nFrom + kNearJumpBytes));
    if (!FitsInt32(rel))
        return std::nullopt;
    std::vector<uint8_t> out{0xE9};
    AppendInt32(out, static_cast<int32_t>(rel));
    return out;
}

std::vector<uint8_t> AbsoluteJump(uint64_t nTo)
{
    // FF 25 with a zero displacement jumps through the 8 bytes right behind it, so the target is
    // stored inline and the whole takes 6 + 8 = 14 bytes. It changes no register and works from
    // any address, so no source address is needed.
    std::vector<uint8_t> out{0xFF, 0x25, 0, 0, 0, 0};
    AppendUInt64(out, nTo);
    return out;
}
