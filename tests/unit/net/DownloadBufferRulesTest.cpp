#include "net/DownloadBufferRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Feeds nTotal bytes in reads of nChunk through the buffer as the download loop does and counts
// the file writes; bMoreReady says whether the network always has more waiting.
struct CWrites {
    size_t nCount = 0;
    std::vector<uint8_t> file;
};

CWrites Download(size_t nCapacity, size_t nChunk, size_t nTotal, bool bMoreReady)
{
    CDownloadBuffer buffer(nCapacity, nChunk);
    CWrites writes;
    auto writeOut = [&] {
        writes.file.insert(writes.file.end(), buffer.Held(), buffer.Held() + buffer.HeldBytes());
        ++writes.nCount;
        buffer.WrittenOut();
    };
    for (size_t done = 0; done < nTotal;) {
        const size_t n = std::min(nChunk, nTotal - done);
        for (size_t i = 0; i < n; ++i)
            buffer.Tail()[i] = static_cast<uint8_t>((done + i) * 7);
        done += n;
        buffer.Took(n, bMoreReady && done < nTotal);
        if (buffer.WantsWriteOut())
            writeOut();
    }
    if (buffer.HeldBytes() > 0)
        writeOut();
    return writes;
}

}  // namespace

TEST(DownloadBuffer, GathersChunksIntoWholeBuffersWhileTheNetworkKeepsUp)
{
    struct Case {
        size_t nCapacity, nChunk, nTotal, nWrites;
    } cases[] = {
        {kDownloadBufferBytes, 512, 50u << 20, 800},   // the update's reads: 102,400 chunks
        {kDownloadBufferBytes, 1024, 50u << 20, 800},  // the game hall's
        {kDownloadBufferBytes, 512, 100000, 2},        // the last, partial buffer too
        {1000, 512, 4096, 8},                          // no room for a whole chunk: out before the next read
        {kDownloadBufferBytes, 1024, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCapacity << " " << c.nChunk << " " << c.nTotal);
        const CWrites writes = Download(c.nCapacity, c.nChunk, c.nTotal, true);
        EXPECT_EQ(writes.nCount, c.nWrites);
        ASSERT_EQ(writes.file.size(), c.nTotal);
        for (size_t i = 0; i < c.nTotal; i += 4093)
            ASSERT_EQ(writes.file[i], static_cast<uint8_t>(i * 7)) << i;
    }
}

TEST(DownloadBuffer, WritesOutWhatHasArrivedBeforeAReadThatWaits)
{
    // A server that sends one chunk and falls silent: the chunk is on disk before the wait.
    CDownloadBuffer buffer(kDownloadBufferBytes, 512);
    std::memset(buffer.Tail(), 'a', 512);
    buffer.Took(512, false);
    EXPECT_TRUE(buffer.WantsWriteOut());
    EXPECT_EQ(buffer.HeldBytes(), 512u);
    EXPECT_EQ(buffer.Held()[511], 'a');
    buffer.WrittenOut();
    EXPECT_FALSE(buffer.WantsWriteOut());  // nothing held, nothing to write
    // Trickling pieces go out one by one.
    EXPECT_EQ(Download(kDownloadBufferBytes, 512, 4096, false).nCount, 8u);
}

TEST(DownloadBuffer, NeverTakesMoreThanItsRoom)
{
    CDownloadBuffer buffer(1024, 4096);  // a chunk larger than the buffer is cut to it
    buffer.Took(5000, true);
    EXPECT_EQ(buffer.HeldBytes(), 1024u);
    EXPECT_TRUE(buffer.WantsWriteOut());
    CDownloadBuffer empty(0, 0);  // degenerate sizes still give a usable byte
    EXPECT_NE(empty.Tail(), nullptr);
    empty.Took(1, true);
    EXPECT_EQ(empty.HeldBytes(), 1u);
}
