/*
 * Checks how signed data is taken apart: which parts of a PE image its digest covers, which digest
 * the signed content names, how DER elements and the table's blob are cut out, and which digest
 * algorithms are accepted. Inputs are put together with the Der and Cat helpers, innermost element
 * first, so the lengths around a value fit unless a test damages them on purpose. Most tests pair
 * one well-formed input with variants that each break a single rule.
 */
#include "update/SignedDataRules.h"

#include "DerBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Puts the PE signature at 0x80, so the optional header starts at 0x98 (152). All 16 directories
// are declared and the security entry names offset 0x1000, size 0x238.
std::vector<uint8_t> PeHeaders(uint32_t magic)
{
    std::vector<uint8_t> bytes(0x200);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    PutLe(bytes, 0x3C, 0x80, 4);
    PutLe(bytes, 0x80, 0x00004550, 4);
    PutLe(bytes, 0x80 + 20, 0xF0, 2);
    const size_t optional = 0x80 + 24;
    PutLe(bytes, optional, magic, 2);
    const size_t countAt = magic == 0x20B ? 108 : 92;
    PutLe(bytes, optional + countAt, 16, 4);
    PutLe(bytes, optional + countAt + 4 + 32, 0x1000, 4);
    PutLe(bytes, optional + countAt + 4 + 36, 0x238, 4);
    return bytes;
}

using namespace der_builder;

const Bytes kPeImageDataOid = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x02, 0x01, 0x0F};

// SpcIndirectDataContent as signing tools write it.
Bytes IndirectData(const Bytes& algorithm, const Bytes& digest, bool bNullParameters = true)
{
    const Bytes data = Der(0x30, Cat({Der(0x06, kPeImageDataOid), Der(0x30, {0x03, 0x01, 0x00})}));
    // The NULL after the algorithm's identifier is optional: readers have to take the algorithm
    // with it and without it.
    const Bytes algorithmId = Der(0x30, Cat({Der(0x06, algorithm), bNullParameters ? Der(0x05, {}) : Bytes{}}));
    return Der(0x30, Cat({data, Der(0x30, Cat({algorithmId, Der(0x04, digest)}))}));
}

}  // namespace

TEST(ImageDigest, CoversAllButChecksumDirectoryEntryAndTable)
{
    // With PE32+ the ranges are 0 to 216, 220 to 296 and 304 to 0x1000. The gaps are the 4-byte
    // checksum and the 8-byte security entry. With PE32 the entry starts 16 bytes earlier, at 280,
    // while the checksum stays put.
    for (uint32_t magic : {0x10Bu, 0x20Bu}) {
        const auto ranges = ImageDigestRanges(PeHeaders(magic), {0x1000, 0x238});
        ASSERT_TRUE(ranges) << magic;
        const uint64_t optional = 0x80 + 24;
        const uint64_t entry = optional + (magic == 0x20B ? 108 : 92) + 4 + 32;
        EXPECT_EQ((*ranges)[0].nOffset, 0u);
        EXPECT_EQ((*ranges)[0].nLength, optional + 64);
        EXPECT_EQ((*ranges)[1].nOffset, optional + 68);
        EXPECT_EQ((*ranges)[1].nOffset + (*ranges)[1].nLength, entry);
        EXPECT_EQ((*ranges)[2].nOffset, entry + 8);
        EXPECT_EQ((*ranges)[2].nOffset + (*ranges)[2].nLength, 0x1000u);
    }
    // 0x100 is 256, yet the third range would start at 288, behind the entry. Its length would be
    // negative and wrap to a huge unsigned number.
    EXPECT_FALSE(ImageDigestRanges(PeHeaders(0x10B), {0x100, 0x238}));  // a table inside the headers
    Bytes notPe = PeHeaders(0x20B);
    notPe[0] = 'X';
    EXPECT_FALSE(ImageDigestRanges(notPe, {0x1000, 0x238}));
}

TEST(SignedData, IndirectDataNamesOnlyASha256ImageDigest)
{
    const Bytes digest(32, 0x5A);
    const Bytes content = IndirectData(kSha256Oid, digest);
    const auto named = IndirectDataSha256(content);
    ASSERT_TRUE(named);
    EXPECT_EQ(Bytes(named->begin(), named->end()), digest);
    EXPECT_TRUE(IndirectDataSha256(IndirectData(kSha256Oid, digest, false)));

    Bytes trailing = IndirectData(kSha256Oid, digest);
    trailing.push_back(0);
    Bytes truncated = IndirectData(kSha256Oid, digest);
    truncated.pop_back();
    // Algorithm and digest size must both fit: a SHA-1 identifier with 32 bytes is refused just
    // like SHA-256 with 31. One byte too many or too few around the outer element is refused as
    // well.
    for (const Bytes& bad :
         {IndirectData(kSha1Oid, Bytes(20, 1)), IndirectData(kSha1Oid, digest), IndirectData(kSha256Oid, Bytes(31, 1)),
          trailing, truncated, Bytes{}, Bytes{0x30, 0x00}, Der(0x31, IndirectData(kSha256Oid, digest))})
        EXPECT_FALSE(IndirectDataSha256(bad)) << testing::PrintToString(bad);
}

TEST(SignedData, ElementsMustFillTheirBlobExactly)
{
    // 200 bytes exceed the 127 that a one-byte DER length can hold, so this also covers the long
    // form, 81 C8.
    const Bytes value(200, 7);
    const Bytes encoded = Der(0x04, value);
    const auto octets = DerOctetString(encoded);
    ASSERT_TRUE(octets);
    EXPECT_EQ(Bytes(octets->begin(), octets->end()), value);
    const Bytes sequence = Der(0x30, value);
    const auto inner = DerSequenceValue(sequence);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->size(), value.size());
    Bytes longer = Der(0x04, value);
    longer.push_back(0);
    EXPECT_FALSE(DerOctetString(longer));
    EXPECT_FALSE(DerOctetString(Der(0x30, value)));
    EXPECT_FALSE(DerSequenceValue(Der(0x04, value)));
    // Five length bytes spell 2^32. Cut down to 32 bits that would be 0, and the element would
    // seem to fill its 7 bytes exactly.
    EXPECT_FALSE(DerSequenceValue(Bytes{0x30, 0x85, 1, 0, 0, 0, 0}));  // a length beyond 32 bits
}

TEST(SignedData, TableBlobLeavesOutHeaderAndAlignment)
{
    const Bytes blob = Der(0x30, Bytes(21, 3));
    // The entry's length stays zero here and is written once the total is known: 8 header bytes, a
    // blob of 23 and 5 zeros make 36. As that length counts the zeros, the blob's end has to come
    // from its own DER length.
    Bytes table = Cat({{0, 0, 0, 0, 0, 2, 2, 0}, blob, Bytes(5, 0)});
    PutLe(table, 0, static_cast<uint32_t>(table.size()), 4);
    const auto found = CertificateTableBlob(table);
    ASSERT_TRUE(found);
    EXPECT_EQ(Bytes(found->begin(), found->end()), blob);
    // In turn: fewer bytes than the entry header, an OCTET STRING where a SEQUENCE belongs, and a
    // SEQUENCE claiming 16 bytes with one present.
    EXPECT_FALSE(CertificateTableBlob(Bytes(7, 0)));
    EXPECT_FALSE(CertificateTableBlob(Cat({Bytes(8, 0), Der(0x04, {1})})));
    EXPECT_FALSE(CertificateTableBlob(Cat({Bytes(8, 0), {0x30, 0x10, 1}})));
}

TEST(SignedData, ImagesAreSignedWithSha256AndTokensWithSha2)
{
    struct Case {
        const char* oid;
        std::optional<SignerDigest> image;
        std::optional<SignerDigest> token;
    };
    // The identifier ending in 2.10 begins with the whole SHA-256 one, and the next is the parent
    // of all three SHA-2 rows, so only a comparison of the full text gets both right.
    const Case cases[] = {
        {"2.16.840.1.101.3.4.2.1", SignerDigest::Sha256, SignerDigest::Sha256},
        {"2.16.840.1.101.3.4.2.2", std::nullopt, SignerDigest::Sha384},
        {"2.16.840.1.101.3.4.2.3", std::nullopt, SignerDigest::Sha512},
        {"1.3.14.3.2.26", std::nullopt, std::nullopt},       // SHA-1
        {"1.2.840.113549.2.5", std::nullopt, std::nullopt},  // MD5
        {"2.16.840.1.101.3.4.2.10", std::nullopt, std::nullopt},
        {"2.16.840.1.101.3.4.2", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageSignerDigestOf(c.oid), c.image) << c.oid;
        EXPECT_EQ(TokenSignerDigestOf(c.oid), c.token) << c.oid;
    }
}
