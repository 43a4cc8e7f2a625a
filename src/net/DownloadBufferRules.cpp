/*
 * Sizes the download buffer and counts what reads put there.
 */
#include "net/DownloadBufferRules.h"

#include <algorithm>

CDownloadBuffer::CDownloadBuffer(size_t nCapacity, size_t nChunk)
        : m_bytes(std::max<size_t>(nCapacity, 1)), m_nChunk(std::clamp<size_t>(nChunk, 1, m_bytes.size()))
{
}

void CDownloadBuffer::Took(size_t nRead, bool bMoreReady) noexcept
{
    // Capped at the free room, so m_nHeld never passes the capacity.
    m_nHeld += std::min(nRead, m_bytes.size() - m_nHeld);
    m_bMoreReady = bMoreReady;
}
