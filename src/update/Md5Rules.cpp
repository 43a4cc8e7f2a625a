/*
 * Computes MD5 piece by piece: Add gathers input in a 64-byte buffer and hands each full one to
 * Block, which folds it into the four state words. Finish pads through the same Add and then reads
 * the state, so the padding becomes part of the object and a second Finish would give a different
 * digest.
 */
#include "update/Md5Rules.h"

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                                 14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                 4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// The constants of the rounds: the integer part of 2^32 * |sin(i + 1)|, exact in double precision.
struct CSineTable {
    std::uint32_t k[64];
    CSineTable() noexcept
    {
        // The angle is in radians and starts at 1: for i = 0, sin(1) is about 0.84147, which gives
        // 0xD76AA478.
        for (int i = 0; i < 64; ++i)
            k[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    }
};

const CSineTable& Sines() noexcept
{
    // Built on the first call; the language makes this initialization thread-safe, so digests on
    // several threads can share it.
    static const CSineTable table;
    return table;
}

std::uint32_t RotateLeft(std::uint32_t x, unsigned n) noexcept
{
    // n must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; kShift stays
    // within 4 to 23.
    return (x << n) | (x >> (32 - n));
}

}  // namespace

void CMd5::Block(const std::uint8_t* p) noexcept
{
    std::uint32_t m[16];
    // Building each word from its bytes, lowest first, makes the result independent of the host's
    // byte order and of p's alignment.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<std::uint32_t>(p[4 * i]) | (static_cast<std::uint32_t>(p[4 * i + 1]) << 8) |
               (static_cast<std::uint32_t>(p[4 * i + 2]) << 16) | (static_cast<std::uint32_t>(p[4 * i + 3]) << 24);
    const std::uint32_t* k = Sines().k;
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    // Each round of 16 steps reads every message word once in its own order: i = 16, 17, 18 give g
    // = 1, 6, 11.
    for (unsigned i = 0; i < 64; ++i) {
        std::uint32_t f = 0;
        unsigned g = 0;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        f += a + k[i] + m[g];
        a = d;
        d = c;
        c = b;
        b += RotateLeft(f, kShift[i]);
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMd5::Add(const void* pData, std::size_t nBytes) noexcept
{
    const auto* p = static_cast<const std::uint8_t*>(pData);
    m_nBytes += nBytes;
    while (nBytes > 0) {
        // m_nBuffered is below 64 here, so n is at least 1 and the loop always advances.
        const std::size_t n = nBytes < 64 - m_nBuffered ? nBytes : 64 - m_nBuffered;
        std::memcpy(m_buffer + m_nBuffered, p, n);
        m_nBuffered += n;
        p += n;
        nBytes -= n;
        if (m_nBuffered == 64) {
            Block(m_buffer);
            m_nBuffered = 0;
        }
    }
}

std::array<std::uint8_t, 16> CMd5::Finish() noexcept
{
    // Taken before the padding, because Add counts the padding bytes in m_nBytes too.
    const std::uint64_t nBits = m_nBytes * 8;
    const std::uint8_t one = 0x80;
    Add(&one, 1);
    const std::uint8_t zero = 0;
    // Leaves 8 bytes for the length. With 60 bytes buffered, 0x80 and three zeros complete one
    // block, and 56 more zeros start a second.
    while (m_nBuffered != 56)
        Add(&zero, 1);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<std::uint8_t>(nBits >> (8 * i));
    // Fills the buffer to exactly 64, so Add runs the last Block before the state is read.
    Add(length, sizeof(length));
    std::array<std::uint8_t, 16> digest{};
    for (int i = 0; i < 16; ++i)
        digest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m_state[i / 4] >> (8 * (i % 4)));
    return digest;
}
