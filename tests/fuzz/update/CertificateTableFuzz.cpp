// A downloaded program's bytes as a server may shape them: where its headers put the certificate
// table, and whether that table is tight (one PKCS#7 entry, its DER blob, zero bytes to align it
// to 8, the end of the file), so no byte there can change while the signature stays valid. Also
// the pinned publisher key's text.
// Input: the file's bytes (a first byte 'K' makes the rest a publisher key's text instead).
#include "FuzzText.h"
#include "update/SignatureRules.h"

namespace {

uint32_t Le(std::span<const uint8_t> bytes, size_t at, size_t n)
{
    uint32_t value = 0;
    for (size_t i = 0; i < n; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// An independent reading of the security directory, as the PE format lays it out.
std::optional<CCertificateTableSpan> ReadSpan(std::span<const uint8_t> image)
{
    if (image.size() < 0x40 || image[0] != 'M' || image[1] != 'Z')
        return std::nullopt;
    const uint64_t pe = Le(image, 0x3C, 4);
    if (pe + 26 > image.size() || Le(image, pe, 4) != 0x4550)
        return std::nullopt;
    const uint64_t optional = pe + 24;
    const uint32_t magic = Le(image, optional, 2);
    const uint64_t countAt = magic == 0x10B ? 92 : magic == 0x20B ? 108 : 0;
    if (countAt == 0)
        return std::nullopt;
    const uint64_t entry = countAt + 4 + 4 * 8;
    if (Le(image, pe + 20, 2) < entry + 8 || optional + entry + 8 > image.size() ||
        Le(image, optional + countAt, 4) < 5)
        return std::nullopt;
    const CCertificateTableSpan span{Le(image, optional + entry, 4), Le(image, optional + entry + 4, 4)};
    if (span.nOffset == 0 || span.nSize == 0)
        return std::nullopt;
    return span;
}

void CheckPublisherKey(std::string_view text)
{
    const std::wstring wide = fuzz::WideOf(text);
    const auto key = ParsePublisherKey(wide);
    if (!key)
        return;
    std::wstring hex;
    for (uint8_t b : *key) {
        hex += L"0123456789abcdef"[b >> 4];
        hex += L"0123456789ABCDEF"[b & 15];
    }
    const auto again = ParsePublisherKey(L" " + hex + L"\t");
    FUZZ_CHECK(again && *again == *key);
    FUZZ_CHECK(!ParsePublisherKey(hex.substr(1)) && !ParsePublisherKey(hex + L"0"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == 'K') {
        CheckPublisherKey(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
        return 0;
    }
    const std::span<const uint8_t> file(data, size);
    const auto span = CertificateTableOf(file);
    const auto expected = ReadSpan(file);
    FUZZ_CHECK(span.has_value() == expected.has_value());
    if (!span)
        return 0;
    FUZZ_CHECK(span->nOffset == expected->nOffset && span->nSize == expected->nSize);
    if (uint64_t{span->nOffset} + span->nSize > size)
        return 0;
    const auto table = file.subspan(span->nOffset, span->nSize);
    if (!IsTightCertificateTable(table, *span, size))
        return 0;
    FUZZ_CHECK(uint64_t{span->nOffset} + span->nSize == size && span->nSize % 8 == 0 && span->nSize >= 8);
    FUZZ_CHECK(Le(table, 6, 2) == 2 && Le(table, 0, 4) <= span->nSize && table[8] == 0x30);
    // Eight bytes more, zero as they are, would be bytes outside the signature: not tight.
    std::vector<uint8_t> longer(table.begin(), table.end());
    longer.resize(longer.size() + 8, 0);
    const CCertificateTableSpan longerSpan{span->nOffset, span->nSize + 8};
    FUZZ_CHECK(!IsTightCertificateTable(longer, longerSpan, uint64_t{size} + 8));
    // Nor is a table that does not end the file.
    FUZZ_CHECK(!IsTightCertificateTable(table, *span, uint64_t{size} + 1));
    // Any byte past the blob changed from zero is refused.
    for (size_t i = span->nSize; i-- > 9 && table[i] == 0;) {
        std::vector<uint8_t> changed(table.begin(), table.end());
        changed[i] = 1;
        if (IsTightCertificateTable(changed, *span, size)) {
            // Still tight: the byte lay inside the blob, whose length the DER header gives.
            FUZZ_CHECK(i < Le(table, 0, 4));
        }
        break;
    }
    return 0;
}
