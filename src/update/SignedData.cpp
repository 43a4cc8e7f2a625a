/*
 * Reads a PE file's certificate table and image digest, and gives the public key hashes of the
 * signers nested in its primary signature. ReadSignedImage comes first: it locates and checks the
 * table, hashes three byte ranges of the file and keeps the primary signature's DER.
 * NestedSignerKeys takes that result, finds the nested signatures among the primary signer's
 * unsigned attributes and passes them one by one to VerifiedSignerKey, which holds them to the
 * same image digest. A failed read gives no image, while a failed nested signature is just left
 * out.
 */
#include "update/SignedData.h"

#include "update/CryptMsg.h"
#include "update/Digest.h"
#include "update/SignedDataRules.h"
#include "update/Timestamp.h"

#include <wintrust.h>

#include <algorithm>

namespace {

constexpr char kNestedSignatureOid[] = "1.3.6.1.4.1.311.2.4.1";
// A release carries one or two; more is no signature of ours.
constexpr DWORD kMaxNested = 8;
// A signature is a few kilobytes; a table far larger is refused unread.
constexpr uint32_t kMaxCertificateTableBytes = 1024 * 1024;
constexpr size_t kHeaderBytes = 4096;
constexpr DWORD kChunk = 64 * 1024;

// The OVERLAPPED carries the position, so no seek is needed: offset 0x123456789 goes in as Offset
// 0x23456789 and OffsetHigh 1. The size of bytes on entry is the amount asked for, on return the
// amount read, so a caller that needs it whole must compare the two.
bool ReadAt(HANDLE hFile, uint64_t nOffset, std::vector<uint8_t>& bytes)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(nOffset);
    at.OffsetHigh = static_cast<DWORD>(nOffset >> 32);
    DWORD nRead = 0;
    if (!::ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nRead, &at))
        return false;
    bytes.resize(nRead);
    return true;
}

bool AddRange(HANDLE hFile, CDigest& digest, CByteRange range)
{
    std::vector<uint8_t> chunk;
    for (uint64_t done = 0; done < range.nLength;) {
        // A range of 150,000 bytes is hashed as 65,536, 65,536 and 18,928; an empty range adds
        // nothing and succeeds.
        chunk.resize(static_cast<size_t>(std::min<uint64_t>(kChunk, range.nLength - done)));
        const size_t wanted = chunk.size();
        // A short read fails the whole digest: going on would hash fewer bytes than the range
        // names.
        if (!ReadAt(hFile, range.nOffset + done, chunk) || chunk.size() != wanted ||
            !digest.Add(chunk.data(), static_cast<ULONG>(chunk.size())))
            return false;
        done += wanted;
    }
    return true;
}

// The content of an Authenticode SignedData names the image digest; its one signer signs the
// digest of that content (the message digest attribute) with SHA-256.
bool IsBoundToImage(HCRYPTMSG hMsg, const PublisherKey& imageDigest)
{
    std::vector<uint8_t> content;
    if (!HasContentType(hMsg, SPC_INDIRECT_DATA_OBJID) || !MsgParam(hMsg, CMSG_CONTENT_PARAM, 0, content))
        return false;
    const auto named = IndirectDataSha256(content);
    // The signer's digest runs over the value of the content's SEQUENCE, without its tag and
    // length, so content cannot be passed on as it is.
    const auto covered = DerSequenceValue(content);
    return named && covered && std::ranges::equal(*named, imageDigest) &&
           IsSoleSignerOver(hMsg, *covered, ImageSignerDigestOf);
}

// A signer whose certificate has expired still counts when its signature was stamped, by an
// authority the machine trusts, while the certificate was valid.
bool IsInTime(HCRYPTMSG hMsg, PCCERT_CONTEXT pCert)
{
    const CValidity validity = ValidityOf(pCert);
    const TimeTicks now = NowTicks();
    if (IsWithin(validity, now))
        return true;
    return IsSignerInTime(validity, now, TrustedStampTimes(hMsg));
}

// The binding to the image is tested before the certificate work, so a signature of another file
// ends here early. The key is returned only after the signer's certificate has been verified and
// found in time.
std::optional<PublisherKey> VerifiedSignerKey(std::span<const uint8_t> der, const PublisherKey& imageDigest)
{
    const COwnedCryptMsg msg = DecodeSignedData(der);
    if (!msg || !IsBoundToImage(msg.Get(), imageDigest))
        return std::nullopt;
    const COwnedCertStore store(::CertOpenStore(CERT_STORE_PROV_MSG, kMsgEncoding, 0, 0, msg.Get()));
    if (!store)
        return std::nullopt;
    const COwnedCertContext cert = VerifiedSignerCert(msg.Get(), store.Get());
    if (!cert || !IsInTime(msg.Get(), cert.Get()))
        return std::nullopt;
    return PublisherKeyOf(cert.Get());
}

}  // namespace

// Hashes the encoded key rather than the certificate, so a certificate renewed with the same key
// gives the same value.
std::optional<PublisherKey> PublisherKeyOf(PCCERT_CONTEXT pCert)
{
    if (!pCert || !pCert->pCertInfo)
        return std::nullopt;
    DWORD cb = 0;
    CERT_PUBLIC_KEY_INFO* pInfo = &pCert->pCertInfo->SubjectPublicKeyInfo;
    // The first call, without a buffer, only asks for the size.
    if (!::CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, pInfo, 0, nullptr, nullptr, &cb) || cb == 0)
        return std::nullopt;
    std::vector<uint8_t> der(cb);
    if (!::CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, pInfo, 0, nullptr, der.data(), &cb))
        return std::nullopt;
    // The second call sets cb to the bytes written, which may be fewer than were asked for, so cb
    // and not der.size() bounds the hash.
    return Sha256({der.data(), cb});
}

std::optional<CSignedImage> ReadSignedImage(HANDLE hFile)
{
    LARGE_INTEGER size{};
    std::vector<uint8_t> headers(kHeaderBytes);
    if (!::GetFileSizeEx(hFile, &size) || !ReadAt(hFile, 0, headers))
        return std::nullopt;
    const std::optional<CCertificateTableSpan> span = CertificateTableOf(headers);
    // Tested before the allocation below, whose size comes from the file.
    if (!span || span->nSize > kMaxCertificateTableBytes)
        return std::nullopt;
    std::vector<uint8_t> table(span->nSize);
    if (!ReadAt(hFile, span->nOffset, table) ||
        !IsTightCertificateTable(table, *span, static_cast<uint64_t>(size.QuadPart)))
        return std::nullopt;
    const auto ranges = ImageDigestRanges(headers, *span);
    if (!ranges)
        return std::nullopt;
    CDigest sha256(BCRYPT_SHA256_ALGORITHM);
    for (const CByteRange& range : *ranges) {
        if (!AddRange(hFile, sha256, range))
            return std::nullopt;
    }
    CSignedImage image;
    if (!sha256.Finish(image.imageDigest.data(), static_cast<ULONG>(image.imageDigest.size())))
        return std::nullopt;
    const auto blob = CertificateTableBlob(table);
    if (!blob)
        return std::nullopt;
    // The blob is a view into table, which dies on return, so the image takes a copy.
    image.signature.assign(blob->begin(), blob->end());
    return image;
}

std::vector<PublisherKey> NestedSignerKeys(const CSignedImage& image)
{
    std::vector<PublisherKey> keys;
    const COwnedCryptMsg primary = DecodeSignedData(image.signature);
    std::vector<uint8_t> attributes;
    if (!primary || !MsgParam(primary.Get(), CMSG_SIGNER_UNAUTH_ATTR_PARAM, 0, attributes))
        return keys;
    const CRYPT_ATTRIBUTE* pNested = FindAttribute(attributes, kNestedSignatureOid);
    if (!pNested)
        return keys;
    for (DWORD i = 0; i < std::min(pNested->cValue, kMaxNested); ++i) {
        // A nested signature that fails is skipped and the next still gets its turn. The result
        // may thus be empty, and two signatures by one key give that key twice.
        if (auto key = VerifiedSignerKey({pNested->rgValue[i].pbData, pNested->rgValue[i].cbData}, image.imageDigest))
            keys.push_back(*key);
    }
    return keys;
}
