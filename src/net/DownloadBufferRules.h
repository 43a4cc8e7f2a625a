// Where a download's body waits before it goes to the file. One file write per chunk (512 bytes or
// 1 KiB) made the writes most of a download's time; the chunks are read straight into this buffer
// and leave it in large writes. What has arrived is written out as soon as the next read would
// wait for the network, so a download that stalls still has its bytes on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr size_t kDownloadBufferBytes = 64 * 1024;

class CDownloadBuffer {
public:
    // nChunk: the most one read brings (at least 1, at most nCapacity).
    CDownloadBuffer(size_t nCapacity, size_t nChunk);

    // Where the next read goes; there is room for a whole chunk there.
    uint8_t* Tail() noexcept { return m_bytes.data() + m_nHeld; }
    // nRead bytes were read into Tail(); bMoreReady: more has arrived than that read took.
    void Took(size_t nRead, bool bMoreReady) noexcept;
    // True when what is held should be written out before the next read.
    bool WantsWriteOut() const noexcept
    {
        return m_nHeld > 0 && (m_bytes.size() - m_nHeld < m_nChunk || !m_bMoreReady);
    }

    const uint8_t* Held() const noexcept { return m_bytes.data(); }
    size_t HeldBytes() const noexcept { return m_nHeld; }
    void WrittenOut() noexcept { m_nHeld = 0; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_nChunk;
    size_t m_nHeld = 0;
    bool m_bMoreReady = true;
};
