/*
 * Checks the rules that decide whether an update file's signature belongs to a pinned publisher,
 * using byte arrays built in memory instead of signed files. The tests follow the inputs of that
 * decision: the key text that becomes a pin, the trust status, the place of the certificate table
 * in the PE headers, and whether the table holds anything besides one signature. The last test
 * combines signers, status, tightness and pins into one verdict. PeHeaders and MakeTable start
 * from well-formed bytes, so a refusal can be traced to what a case changes. The tests share no
 * state.
 */
#include "update/SignatureRules.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PublisherKey, SixtyFourHexDigitsOnly)
{
    // The space in front and the tab behind are trimmed, and both letter cases are read. Digits 20
    // and 21 are AA, hence byte 10.
    const auto key = ParsePublisherKey(L" 00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff\t");
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)[0], 0x00);
    EXPECT_EQ((*key)[10], 0xAA);
    EXPECT_EQ((*key)[31], 0xFF);
    // The last two texts are 64 characters long, so counting characters is not enough to refuse
    // them; each one has to be a hex digit.
    for (const wchar_t* bad : {L"", L"0011", L"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeef",
                               L"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff0",
                               L"0x112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff",
                               L"00 12233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff"})
        EXPECT_FALSE(ParsePublisherKey(bad)) << testing::PrintToString(std::wstring(bad));
}

TEST(PublisherKey, OnlyAValidSignatureLeavesTheSignerToDecide)
{
    EXPECT_TRUE(IsAcceptedTrustStatus(0));
    EXPECT_TRUE(IsAcceptedTrustStatus(0x800B0109));  // CERT_E_UNTRUSTEDROOT: the pin is the anchor
    for (uint32_t refused : {0x800B0100u /* TRUST_E_NOSIGNATURE */, 0x80096010u /* TRUST_E_BAD_DIGEST */,
                             0x800B010Cu /* CERT_E_REVOKED */, 0x800B0101u /* CERT_E_EXPIRED */,
                             0x80096004u /* TRUST_E_CERT_SIGNATURE */, 0x800B0004u /* TRUST_E_SUBJECT_NOT_TRUSTED */})
        EXPECT_FALSE(IsAcceptedTrustStatus(refused)) << std::hex << refused;
}

namespace {

// Writes the low n bytes of value, lowest first: 0x238 over 4 bytes becomes 38 02 00 00. The
// vector does not grow, so at + n must lie within it, and n may not exceed 4 because of the 32-bit
// shift.
void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Headers of a PE image whose security directory names offset 0x1000, size 0x238.
std::vector<uint8_t> PeHeaders(uint32_t magic, uint32_t directories)
{
    // The buffer ends well before 0x1000, so the table's place has to be worked out from the
    // headers alone.
    std::vector<uint8_t> bytes(0x200);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    PutLe(bytes, 0x3C, 0x40, 4);
    PutLe(bytes, 0x40, 0x00004550, 4);
    PutLe(bytes, 0x40 + 20, 0xF0, 2);
    const size_t optional = 0x40 + 24;
    PutLe(bytes, optional, magic, 2);
    // The directory count sits 16 bytes later in PE32+ (magic 0x20B) than in PE32, which shifts
    // the directories after it by as much.
    const size_t countAt = magic == 0x20B ? 108 : 92;
    PutLe(bytes, optional + countAt, directories, 4);
    // Entries are 8 bytes each and the security directory has index 4, so it starts 32 bytes in.
    // For PE32+ that is 0x58 + 108 + 4 + 32 = 0xE8.
    PutLe(bytes, optional + countAt + 4 + 32, 0x1000, 4);
    PutLe(bytes, optional + countAt + 4 + 36, 0x238, 4);
    return bytes;
}

struct CTableCase {
    const char* name;
    size_t nBlobBytes;      // the DER SEQUENCE, header included
    size_t nTrailing;       // bytes after the blob inside the table
    uint8_t nFill;          // their value
    bool bDeclareTrailing;  // the entry's length counts them
    uint16_t nType;
    uint64_t nFileExtra;  // bytes after the table
    bool bTight;
};

std::vector<uint8_t> MakeTable(const CTableCase& c)
{
    // Filling everything with nFill leaves that value in the trailing bytes only, as all the bytes
    // before them are overwritten below. A blob of 0x230 and one of 0x22B with 5 trailing bytes
    // both give a table of 0x238.
    std::vector<uint8_t> table(8 + c.nBlobBytes + c.nTrailing, c.nFill);
    PutLe(table, 0, static_cast<uint32_t>(8 + c.nBlobBytes + (c.bDeclareTrailing ? c.nTrailing : 0)), 4);
    PutLe(table, 4, 0x0200, 2);
    PutLe(table, 6, c.nType, 2);
    table[8] = 0x30;
    table[9] = 0x82;
    // The SEQUENCE length leaves out its own 4 header bytes: 0x230 gives 0x22C, stored high byte
    // first as 02 2C, unlike the little-endian fields before it.
    table[10] = static_cast<uint8_t>((c.nBlobBytes - 4) >> 8);
    table[11] = static_cast<uint8_t>(c.nBlobBytes - 4);
    for (size_t i = 12; i < 8 + c.nBlobBytes; ++i)
        table[i] = 0xA5;
    return table;
}

}  // namespace

TEST(CertificateTable, FoundInPe32AndPe32PlusHeaders)
{
    for (uint32_t magic : {0x10Bu, 0x20Bu}) {
        const auto span = CertificateTableOf(PeHeaders(magic, 16));
        ASSERT_TRUE(span) << magic;
        EXPECT_EQ(span->nOffset, 0x1000u);
        EXPECT_EQ(span->nSize, 0x238u);
    }
    // A count of 4 covers indexes 0 to 3. The entry's bytes are still written, so the count is the
    // only ground for the refusal.
    EXPECT_FALSE(CertificateTableOf(PeHeaders(0x20B, 4)));  // no security directory
    EXPECT_FALSE(CertificateTableOf(PeHeaders(0x10C, 16)));
    std::vector<uint8_t> noMz = PeHeaders(0x20B, 16);
    noMz[0] = 'X';
    EXPECT_FALSE(CertificateTableOf(noMz));
    std::vector<uint8_t> farPe = PeHeaders(0x20B, 16);
    // An offset this close to the 32-bit limit wraps when a header size is added: 0xFFFFFFF0 + 24
    // would come out as 8.
    PutLe(farPe, 0x3C, 0xFFFFFFF0, 4);
    EXPECT_FALSE(CertificateTableOf(farPe));
    // 0x80 bytes still hold both signatures and the magic, but end before the directory count at
    // 0xC4.
    EXPECT_FALSE(CertificateTableOf(std::span<const uint8_t>(PeHeaders(0x20B, 16)).first(0x80)));
}

TEST(CertificateTable, OnlyTheAlignmentMayFollowTheSignature)
{
    const CTableCase cases[] = {
        {"aligned blob, nothing after it", 0x230, 0, 0, false, 2, 0, true},
        {"zero alignment, counted", 0x22B, 5, 0, true, 2, 0, true},
        {"zero alignment, not counted", 0x22B, 5, 0, false, 2, 0, true},
        {"eight bytes beyond the alignment", 0x230, 8, 0, true, 2, 0, false},
        {"eight bytes beyond, not counted", 0x230, 8, 0, false, 2, 0, false},
        {"alignment that is not zero", 0x22B, 5, 0x41, true, 2, 0, false},
        {"data after the table", 0x230, 0, 0, false, 2, 16, false},
        {"not a PKCS#7 entry", 0x230, 0, 0, false, 1, 0, false},
    };
    for (const CTableCase& c : cases) {
        const std::vector<uint8_t> table = MakeTable(c);
        // The span ends exactly at the table's end, so nFileExtra alone decides whether the file
        // goes on behind it.
        const CCertificateTableSpan span{0x1000, static_cast<uint32_t>(table.size())};
        EXPECT_EQ(IsTightCertificateTable(table, span, 0x1000 + table.size() + c.nFileExtra), c.bTight) << c.name;
    }
    // A second entry after the first.
    std::vector<uint8_t> twice = MakeTable(cases[0]);
    // The copy is needed because a vector may not insert a range of its own elements into itself.
    const std::vector<uint8_t> again = twice;
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_FALSE(IsTightCertificateTable(twice, {0x1000, static_cast<uint32_t>(twice.size())}, 0x1000 + twice.size()));
    // A blob that is no SEQUENCE, or claims more than the entry holds.
    std::vector<uint8_t> table = MakeTable(cases[0]);
    table[8] = 0x31;
    EXPECT_FALSE(IsTightCertificateTable(table, {0x1000, static_cast<uint32_t>(table.size())}, 0x1000 + table.size()));
    table = MakeTable(cases[0]);
    // The blob now claims 0x7F2C bytes inside an entry of 0x238.
    table[10] = 0x7F;
    EXPECT_FALSE(IsTightCertificateTable(table, {0x1000, static_cast<uint32_t>(table.size())}, 0x1000 + table.size()));
    EXPECT_FALSE(IsTightCertificateTable({}, {0x1000, 0}, 0x1000));
}

TEST(PublisherCheck, AnyVerifiedSignerInThePinSetIsTrusted)
{
    const PublisherKey a{1}, b{2}, c{3};
    // The rows also fix which input wins. Verified signers outweigh a failing status, as the
    // expired row shows; a table that is not tight spoils even a pinned signer; and with no
    // signer, the two unsigned statuses give Unsigned although bTight is false.
    struct {
        const char* name;
        std::vector<PublisherKey> signers;
        uint32_t status;
        bool bTight;
        PublisherPins pins;
        PublisherCheck expected;
    } const cases[] = {
        {"own signer pinned", {a}, kTrustSuccess, true, {a, b}, PublisherCheck::Trusted},
        {"nested signer pinned", {c, b}, kTrustSuccess, true, {a, b}, PublisherCheck::Trusted},
        {"only a nested one verifies", {b}, 0x800B0101 /* CERT_E_EXPIRED */, true, {b}, PublisherCheck::Trusted},
        {"pinned but padded", {a}, kTrustSuccess, false, {a}, PublisherCheck::BadSignature},
        {"nobody pinned", {c}, kTrustSuccess, true, {a, b}, PublisherCheck::OtherPublisher},
        {"no pins", {a}, kTrustSuccess, true, {}, PublisherCheck::NoPin},
        {"unsigned", {}, kTrustNoSignature, false, {a}, PublisherCheck::Unsigned},
        {"no PE image", {}, kTrustSubjectFormUnknown, false, {a}, PublisherCheck::Unsigned},
        {"changed", {}, 0x80096010 /* TRUST_E_BAD_DIGEST */, true, {a}, PublisherCheck::BadSignature},
    };
    for (const auto& one : cases)
        EXPECT_EQ(DecidePublisher(one.signers, one.status, one.bTight, one.pins), one.expected) << one.name;
}
