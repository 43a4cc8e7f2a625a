/*
 * Checks the code that moves the first instructions of an x86-64 function to another address and
 * adds a jump back to the rest. The cases follow the way control runs: DecodeX86 measures one
 * instruction, LeadingJumpOf reads a jump at the start of a function, and RelocatePrologue copies
 * whole instructions and corrects whatever depends on their address. Code is given as byte arrays
 * with invented addresses, so nothing is executed and the expected displacements can be worked out
 * by hand.
 */
#include "sound/InterceptRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(DecodeX86, LengthsOfPrologueInstructions)
{
    const struct {
        Bytes code;
        size_t nLength;
        // Offset of the four-byte rip-relative displacement inside the instruction, or -1 when
        // there is none. In 48 8D 3D it follows prefix, opcode and ModRM, hence 3.
        // RelocatePrologue's result depends on such operands being found, because they change
        // meaning when the code moves.
        int nRipDispAt;
    } cases[] = {
        {{0x55}, 1, -1},                                         // push rbp
        {{0x41, 0x54}, 2, -1},                                   // push r12
        {{0x48, 0x83, 0xEC, 0x48}, 4, -1},                       // sub rsp, 0x48
        {{0x48, 0x81, 0xEC, 0x00, 0x01, 0x00, 0x00}, 7, -1},     // sub rsp, 0x100
        {{0x48, 0x8D, 0x3D, 1, 2, 3, 4}, 7, 3},                  // lea rdi, [rip+x]
        {{0xF6, 0x05, 1, 2, 3, 4, 0x08}, 7, 2},                  // test byte [rip+x], 8
        {{0x48, 0x89, 0x5C, 0x24, 0x08}, 5, -1},                 // mov [rsp+8], rbx
        {{0x48, 0x8B, 0x84, 0x24, 0, 1, 0, 0}, 8, -1},           // mov rax, [rsp+0x100]
        {{0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8}, 10, -1},          // mov rax, imm64
        {{0xB8, 1, 2, 3, 4}, 5, -1},                             // mov eax, imm32
        {{0x66, 0xB8, 1, 2}, 4, -1},                             // mov ax, imm16
        {{0x66, 0x0F, 0x1F, 0x44, 0x00, 0x00}, 6, -1},           // nop word [rax+rax]
        {{0xF3, 0x0F, 0x1E, 0xFA}, 4, -1},                       // endbr64
        {{0x0F, 0x29, 0x74, 0x24, 0x20}, 5, -1},                 // movaps [rsp+0x20], xmm6
        {{0xC7, 0x44, 0x24, 0x08, 1, 2, 3, 4}, 8, -1},           // mov dword [rsp+8], imm32
        {{0xF7, 0xC1, 1, 2, 3, 4}, 6, -1},                       // test ecx, imm32
        {{0xF7, 0xD9}, 2, -1},                                   // neg ecx
        {{0x65, 0x48, 0x8B, 0x04, 0x25, 0x30, 0, 0, 0}, 9, -1},  // mov rax, gs:[0x30]
        {{0x48, 0x8B, 0x05, 1, 2, 3, 4}, 7, 3},                  // mov rax, [rip+x]
        {{0x66, 0x0F, 0x3A, 0x0F, 0xC1, 0x08}, 6, -1},           // palignr xmm0, xmm1, 8
        {{0xFF, 0x15, 1, 2, 3, 4}, 6, 2},                        // call [rip+x]
    };
    for (const auto& c : cases) {
        const X86Instruction ins = DecodeX86(c.code.data(), c.code.size());
        EXPECT_EQ(ins.nLength, c.nLength) << testing::PrintToString(c.code);
        EXPECT_EQ(ins.nRipDispAt, c.nRipDispAt) << testing::PrintToString(c.code);
    }
}

TEST(DecodeX86, RefusesWhatItDoesNotKnowAndCutCode)
{
    // Length 0 is the single answer for both kinds of refusal: encodings outside the decoder's
    // set, such as those starting with C5 or 62, and instructions whose bytes run out, such as E8
    // with two of its four displacement bytes. The empty array requires the size to be tested
    // before the first byte is read.
    for (const Bytes& code : {Bytes{0xC5, 0xF8, 0x77}, Bytes{0x06}, Bytes{0x62, 0, 0, 0}, Bytes{0x48, 0x8B},
                              Bytes{0xE8, 1, 2}, Bytes{}, Bytes{0x0F}, Bytes{0x48, 0x8D, 0x3D, 1, 2}}) {
        EXPECT_EQ(DecodeX86(code.data(), code.size()).nLength, 0u) << testing::PrintToString(code);
    }
}

TEST(DecodeX86, BranchesAndFlowEnds)
{
    const Bytes jcc8{0x74, 0x05};
    EXPECT_EQ(DecodeX86(jcc8.data(), 2).branch, X86Instruction::Branch::Jcc8);
    const Bytes call{0xE8, 1, 0, 0, 0};
    EXPECT_EQ(DecodeX86(call.data(), 5).branch, X86Instruction::Branch::Call32);
    // A call comes back to the next instruction, so the bytes after it still belong to the
    // function.
    EXPECT_FALSE(DecodeX86(call.data(), 5).bEndsFlow);
    // In order: ret, int3, jmp rel32, jmp rel8, ud2, jmp rax and ret 8. Execution does not run on
    // past these, so the bytes behind them may be padding or another function.
    for (const Bytes& end : {Bytes{0xC3}, Bytes{0xCC}, Bytes{0xE9, 0, 0, 0, 0}, Bytes{0xEB, 0}, Bytes{0x0F, 0x0B},
                             Bytes{0xFF, 0xE0}, Bytes{0xC2, 8, 0}}) {
        EXPECT_TRUE(DecodeX86(end.data(), end.size()).bEndsFlow) << testing::PrintToString(end);
    }
}

TEST(LeadingJump, ThunksAndJumps)
{
    const Bytes rel32{0xE9, 0x10, 0, 0, 0};
    auto j = LeadingJumpOf(rel32.data(), rel32.size(), 0x1000);
    ASSERT_TRUE(j);
    // Displacements count from the end of the jump: 0x1000 + 5 + 0x10 = 0x1015.
    EXPECT_EQ(j->nAddress, 0x1015u);
    EXPECT_FALSE(j->bIndirect);
    // The displacement is signed: FE is -2, which cancels the two-byte length and leads back to
    // the jump itself.
    const Bytes back8{0xEB, 0xFE};
    EXPECT_EQ(LeadingJumpOf(back8.data(), 2, 0x1000)->nAddress, 0x1000u);
    const Bytes thunk{0xFF, 0x25, 0x00, 0x01, 0, 0};
    j = LeadingJumpOf(thunk.data(), thunk.size(), 0x2000);
    ASSERT_TRUE(j);
    // For an indirect jump the result is the address of the slot that holds the target, not the
    // target: 0x2000 + 6 + 0x100 = 0x2106.
    EXPECT_EQ(j->nAddress, 0x2106u);
    EXPECT_TRUE(j->bIndirect);
    // The REX prefix makes the jump seven bytes long, so with displacement 0 the slot lies at
    // 0x2007 instead of 0x2006.
    const Bytes rexThunk{0x48, 0xFF, 0x25, 0, 0, 0, 0};
    EXPECT_EQ(LeadingJumpOf(rexThunk.data(), rexThunk.size(), 0x2000)->nAddress, 0x2007u);
    const Bytes push{0x55, 0x48};
    EXPECT_FALSE(LeadingJumpOf(push.data(), push.size(), 0x1000));
}

int32_t Int32At(const Bytes& b, size_t at)
{
    int32_t v;
    // Operands stand at odd offsets in the byte stream, so they are copied out instead of read
    // through a cast pointer. The caller must make sure that four bytes exist at that offset.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint64_t UInt64At(const Bytes& b, size_t at)
{
    uint64_t v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

TEST(RelocatePrologue, PlainInstructionsAndTheJumpBack)
{
    // push rbp; push rdi; push rsi; push rbx; sub rsp, 0x48; lea rdi, [rip+0xA1E1]
    const Bytes code{0x55, 0x57, 0x56, 0x53, 0x48, 0x83, 0xEC, 0x48, 0x48, 0x8D, 0x3D, 0xE1, 0xA1, 0x00, 0x00};
    InterceptError error;
    // The arguments after the code are the address it came from, the address of the copy and the
    // least number of bytes to free. Four pushes give 4 bytes, too few for 5, so the four-byte sub
    // is taken whole and the lea stays behind.
    auto moved = RelocatePrologue(code.data(), code.size(), 0x100000, 0x200000, 5, error);
    ASSERT_TRUE(moved);
    EXPECT_EQ(error, InterceptError::None);
    EXPECT_EQ(moved->nMoved, 8u);  // whole instructions up to at least five bytes
    EXPECT_TRUE(std::equal(code.begin(), code.begin() + 8, moved->bytes.begin()));
    ASSERT_EQ(moved->bytes.size(), 8u + kAbsoluteJumpBytes);
    EXPECT_EQ(moved->bytes[8], 0xFF);
    EXPECT_EQ(moved->bytes[9], 0x25);
    // The jump back is FF 25 at offset 8 with its displacement at 10, so the eight-byte address
    // begins at 14. It names the first instruction that was not moved, 0x100000 + 8.
    EXPECT_EQ(UInt64At(moved->bytes, 14), 0x100008u);
    // One pair for each moved instruction. The fifth, the sub, starts at offset 4 on both sides
    // because nothing before it changed length.
    EXPECT_EQ(moved->boundaries.size(), 5u);
    EXPECT_EQ(moved->boundaries[4], (std::pair<size_t, size_t>{4, 4}));
}

TEST(RelocatePrologue, RipRelativeOperandsKeepTheirTarget)
{
    const Bytes code{0x48, 0x8D, 0x3D, 0x00, 0x10, 0x00, 0x00, 0xF6, 0x05, 0x00, 0x20, 0x00, 0x00, 0x08, 0xC3};
    InterceptError error;
    auto moved = RelocatePrologue(code.data(), code.size(), 0x10000000, 0x10800000, 14, error);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->nMoved, 14u);
    // lea: target = 0x10000007 + 0x1000; from 0x10800007 the displacement shrinks by 0x800000.
    EXPECT_EQ(0x10800007 + Int32At(moved->bytes, 3), 0x10000007 + 0x1000);
    // test with an immediate after the displacement: relative to the instruction's end.
    EXPECT_EQ(0x1080000E + Int32At(moved->bytes, 9), 0x1000000E + 0x2000);
    // Only the four displacement bytes at 9 to 12 may be rewritten; the immediate behind them has
    // to survive.
    EXPECT_EQ(moved->bytes[13], 0x08);
}

TEST(RelocatePrologue, ShortConditionalBranchBecomesLong)
{
    // test rcx, rcx; je +5; lea rax, [rcx+1]; ret; ...
    const Bytes code{0x48, 0x85, 0xC9, 0x74, 0x05, 0x48, 0x8D, 0x41, 0x01, 0xC3};
    InterceptError error;
    auto moved = RelocatePrologue(code.data(), code.size(), 0x5000, 0x9000, 5, error);
    ASSERT_TRUE(moved);
    // nMoved counts bytes of the original, not of the copy. Here 5 original bytes become 9, since
    // the two-byte je grows to six.
    EXPECT_EQ(moved->nMoved, 5u);
    EXPECT_EQ(moved->bytes[3], 0x0F);
    EXPECT_EQ(moved->bytes[4], 0x84);
    // The je ended at 0x5005 and aimed 5 bytes further, at 0x500A. In the copy it ends at 0x9009,
    // so the new displacement is -0x3FFF, which no 8-bit field can hold.
    EXPECT_EQ(0x9000 + 9 + Int32At(moved->bytes, 5), 0x500A);
    // The jump back starts after the 9 grown bytes and keeps its address 6 bytes in.
    EXPECT_EQ(UInt64At(moved->bytes, 9 + 6), 0x5005u);
}

TEST(RelocatePrologue, CallsAreMovedWithTheirTarget)
{
    const Bytes code{0x48, 0x83, 0xEC, 0x28, 0xE8, 0x00, 0x01, 0x00, 0x00, 0x48, 0x83, 0xC4, 0x28, 0xC3};
    InterceptError error;
    auto moved = RelocatePrologue(code.data(), code.size(), 0x40000000, 0x3FFF0000, 5, error);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->nMoved, 9u);
    // The call aimed at 0x40000109. From the copy, which lies 0x10000 lower, the displacement
    // grows from 0x100 to 0x10100.
    EXPECT_EQ(0x3FFF0009 + Int32At(moved->bytes, 5), 0x40000009 + 0x100);
}

TEST(RelocatePrologue, RefusalsLeaveNothingHalfDone)
{
    const struct {
        Bytes code;
        size_t nMin;
        uint64_t dest;
        InterceptError error;
    } cases[] = {
        {{0x8D, 0x04, 0x11, 0xC3, 0xCC, 0xCC, 0xCC, 0xCC}, 5, 0x2000, InterceptError::TooShort},  // lea; ret
        {{0xC3}, 5, 0x2000, InterceptError::TooShort},
        {{0x31, 0xC0, 0xC3, 0x90, 0x90, 0x90}, 5, 0x2000, InterceptError::TooShort},
        {{0xC5, 0xF8, 0x77, 0x90, 0x90, 0x90}, 5, 0x2000, InterceptError::UnknownInstruction},
        {{0x31, 0xC0, 0x74, 0x00, 0x90, 0x90, 0xC3}, 5, 0x2000, InterceptError::BranchIntoPatch},
        {{0xE2, 0xFE, 0x90, 0x90, 0x90, 0x90}, 5, 0x2000, InterceptError::OutOfRange},  // loop
        // A rip-relative operand beyond 2 GB of the copy.
        {{0x48, 0x8B, 0x05, 0, 0, 0, 0, 0x90}, 5, 0x1000 + 0x90000000ull, InterceptError::OutOfRange},
        // Needs more bytes than the function has.
        {{0x55, 0x57}, 5, 0x2000, InterceptError::UnknownInstruction},
    };
    for (const auto& c : cases) {
        // Starts as None, so the expected reason can only come from the call. In the TooShort rows
        // a ret comes before five bytes are collected, and the padding behind it does not count.
        // The je with displacement 0 aims at offset 4, inside the five bytes to be replaced. loop
        // has only an 8-bit form and cannot be lengthened as je can.
        InterceptError error = InterceptError::None;
        EXPECT_FALSE(RelocatePrologue(c.code.data(), c.code.size(), 0x1000, c.dest, c.nMin, error))
            << testing::PrintToString(c.code);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.code);
    }
}

TEST(Jumps, NearAndAbsolute)
{
    auto near = NearJump(0x1000, 0x2000);
    ASSERT_TRUE(near);
    // 0x2000 - (0x1000 + 5) = 0xFFB, stored low byte first.
    EXPECT_EQ(*near, (Bytes{0xE9, 0xFB, 0x0F, 0, 0}));
    EXPECT_FALSE(NearJump(0x1000, 0x1000 + 0x90000000ull));
    // The distance has to be treated as signed: -0x70000005 still fits into 32 bits, while
    // -0x90000005 in the next check does not.
    EXPECT_TRUE(NearJump(0x70001000ull, 0x1000));
    EXPECT_FALSE(NearJump(0x90001000ull, 0x1000));
    const Bytes abs = AbsoluteJump(0x1122334455667788ull);
    ASSERT_EQ(abs.size(), kAbsoluteJumpBytes);
    EXPECT_EQ(UInt64At(abs, 6), 0x1122334455667788ull);
}

}  // namespace
