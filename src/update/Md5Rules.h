// MD5 (RFC 1321) of our own for the version key: the system's digests load the TLS library and
// its dependencies into the process (under Wine about a megabyte), for one hash of one file at
// every start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CMd5 {
public:
    void Add(const void* pData, std::size_t nBytes) noexcept;
    // The digest of everything added; the object is spent afterwards.
    std::array<std::uint8_t, 16> Finish() noexcept;

private:
    void Block(const std::uint8_t* p) noexcept;

    std::uint32_t m_state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    std::uint64_t m_nBytes = 0;
    std::uint8_t m_buffer[64] = {};
    std::size_t m_nBuffered = 0;
};
