#include "update/SignedData.h"

#include "update/Digest.h"
#include "update/SignedDataRules.h"

#include <wintrust.h>

#include <algorithm>
#include <cstring>

namespace {

struct CryptMsgTraits {
    using Handle = HCRYPTMSG;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::CryptMsgClose(h); }
};
struct CertStoreTraits {
    using Handle = HCERTSTORE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::CertCloseStore(h, 0); }
};
struct CertContextTraits {
    using Handle = PCCERT_CONTEXT;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::CertFreeCertificateContext(h); }
};
using COwnedCryptMsg = CUniqueHandle<CryptMsgTraits>;
using COwnedCertStore = CUniqueHandle<CertStoreTraits>;
using COwnedCertContext = CUniqueHandle<CertContextTraits>;

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
constexpr char kNestedSignatureOid[] = "1.3.6.1.4.1.311.2.4.1";
constexpr char kSha256Oid[] = "2.16.840.1.101.3.4.2.1";
// A release carries one or two; more is no signature of ours.
constexpr DWORD kMaxNested = 8;
// A signature is a few kilobytes; a table far larger is refused unread.
constexpr uint32_t kMaxCertificateTableBytes = 1024 * 1024;
constexpr size_t kHeaderBytes = 4096;
constexpr DWORD kChunk = 64 * 1024;

std::optional<PublisherKey> Sha256(std::span<const uint8_t> bytes)
{
    CDigest sha256(BCRYPT_SHA256_ALGORITHM);
    PublisherKey digest{};
    if (!sha256.Add(bytes.data(), static_cast<ULONG>(bytes.size())) ||
        !sha256.Finish(digest.data(), static_cast<ULONG>(digest.size())))
        return std::nullopt;
    return digest;
}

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
        chunk.resize(static_cast<size_t>(std::min<uint64_t>(kChunk, range.nLength - done)));
        const size_t wanted = chunk.size();
        if (!ReadAt(hFile, range.nOffset + done, chunk) || chunk.size() != wanted ||
            !digest.Add(chunk.data(), static_cast<ULONG>(chunk.size())))
            return false;
        done += wanted;
    }
    return true;
}

bool MsgParam(HCRYPTMSG hMsg, DWORD type, DWORD index, std::vector<uint8_t>& value)
{
    DWORD cb = 0;
    if (!::CryptMsgGetParam(hMsg, type, index, nullptr, &cb) || cb == 0)
        return false;
    value.resize(cb);
    if (!::CryptMsgGetParam(hMsg, type, index, value.data(), &cb))
        return false;
    value.resize(cb);
    return true;
}

COwnedCryptMsg DecodeSignedData(std::span<const uint8_t> der)
{
    COwnedCryptMsg msg(::CryptMsgOpenToDecode(kEncoding, 0, 0, 0, nullptr, nullptr));
    if (!msg || !::CryptMsgUpdate(msg.Get(), der.data(), static_cast<DWORD>(der.size()), TRUE))
        return {};
    DWORD type = 0;
    DWORD cb = sizeof(type);
    if (!::CryptMsgGetParam(msg.Get(), CMSG_TYPE_PARAM, 0, &type, &cb) || type != CMSG_SIGNED)
        return {};
    return msg;
}

const CRYPT_ATTRIBUTE* FindAttribute(const std::vector<uint8_t>& attributes, const char* pszOid)
{
    const auto* pAttrs = reinterpret_cast<const CRYPT_ATTRIBUTES*>(attributes.data());
    for (DWORD i = 0; i < pAttrs->cAttr; ++i) {
        if (pAttrs->rgAttr[i].pszObjId && std::strcmp(pAttrs->rgAttr[i].pszObjId, pszOid) == 0)
            return &pAttrs->rgAttr[i];
    }
    return nullptr;
}

// The content of an Authenticode SignedData names the image digest; its one signer signs the
// digest of that content (the message digest attribute) with SHA-256.
bool IsBoundToImage(HCRYPTMSG hMsg, const PublisherKey& imageDigest)
{
    std::vector<uint8_t> value;
    if (!MsgParam(hMsg, CMSG_INNER_CONTENT_TYPE_PARAM, 0, value) || value.back() != '\0' ||
        std::strcmp(reinterpret_cast<const char*>(value.data()), SPC_INDIRECT_DATA_OBJID) != 0)
        return false;
    DWORD signers = 0;
    DWORD cb = sizeof(signers);
    if (!::CryptMsgGetParam(hMsg, CMSG_SIGNER_COUNT_PARAM, 0, &signers, &cb) || signers != 1)
        return false;
    std::vector<uint8_t> content;
    if (!MsgParam(hMsg, CMSG_CONTENT_PARAM, 0, content))
        return false;
    const auto named = IndirectDataSha256(content);
    const auto covered = DerSequenceValue(content);
    if (!named || !covered || !std::ranges::equal(*named, imageDigest))
        return false;
    if (!MsgParam(hMsg, CMSG_SIGNER_INFO_PARAM, 0, value))
        return false;
    const auto* pInfo = reinterpret_cast<const CMSG_SIGNER_INFO*>(value.data());
    if (!pInfo->HashAlgorithm.pszObjId || std::strcmp(pInfo->HashAlgorithm.pszObjId, kSha256Oid) != 0)
        return false;
    if (!MsgParam(hMsg, CMSG_SIGNER_AUTH_ATTR_PARAM, 0, value))
        return false;
    const CRYPT_ATTRIBUTE* pDigest = FindAttribute(value, szOID_RSA_messageDigest);
    if (!pDigest || pDigest->cValue != 1)
        return false;
    const auto signedDigest = DerOctetString({pDigest->rgValue[0].pbData, pDigest->rgValue[0].cbData});
    const auto contentDigest = Sha256(*covered);
    return signedDigest && contentDigest && std::ranges::equal(*signedDigest, *contentDigest);
}

std::optional<PublisherKey> VerifiedSignerKey(std::span<const uint8_t> der, const PublisherKey& imageDigest)
{
    const COwnedCryptMsg msg = DecodeSignedData(der);
    if (!msg || !IsBoundToImage(msg.Get(), imageDigest))
        return std::nullopt;
    std::vector<uint8_t> certInfo;
    if (!MsgParam(msg.Get(), CMSG_SIGNER_CERT_INFO_PARAM, 0, certInfo))
        return std::nullopt;
    const COwnedCertStore store(::CertOpenStore(CERT_STORE_PROV_MSG, kEncoding, 0, 0, msg.Get()));
    if (!store)
        return std::nullopt;
    const COwnedCertContext cert(
        ::CertGetSubjectCertificateFromStore(store.Get(), kEncoding, reinterpret_cast<PCERT_INFO>(certInfo.data())));
    if (!cert)
        return std::nullopt;
    CMSG_CTRL_VERIFY_SIGNATURE_EX_PARA verify{};
    verify.cbSize = sizeof(verify);
    verify.dwSignerIndex = 0;
    verify.dwSignerType = CMSG_VERIFY_SIGNER_CERT;
    verify.pvSigner = const_cast<CERT_CONTEXT*>(cert.Get());
    if (!::CryptMsgControl(msg.Get(), 0, CMSG_CTRL_VERIFY_SIGNATURE_EX, &verify) ||
        ::CertVerifyTimeValidity(nullptr, cert.Get()->pCertInfo) != 0)
        return std::nullopt;
    return PublisherKeyOf(cert.Get());
}

}  // namespace

std::optional<PublisherKey> PublisherKeyOf(PCCERT_CONTEXT pCert)
{
    if (!pCert || !pCert->pCertInfo)
        return std::nullopt;
    DWORD cb = 0;
    CERT_PUBLIC_KEY_INFO* pInfo = &pCert->pCertInfo->SubjectPublicKeyInfo;
    if (!::CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, pInfo, 0, nullptr, nullptr, &cb) || cb == 0)
        return std::nullopt;
    std::vector<uint8_t> der(cb);
    if (!::CryptEncodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, pInfo, 0, nullptr, der.data(), &cb))
        return std::nullopt;
    return Sha256({der.data(), cb});
}

std::optional<CSignedImage> ReadSignedImage(HANDLE hFile)
{
    LARGE_INTEGER size{};
    std::vector<uint8_t> headers(kHeaderBytes);
    if (!::GetFileSizeEx(hFile, &size) || !ReadAt(hFile, 0, headers))
        return std::nullopt;
    const std::optional<CCertificateTableSpan> span = CertificateTableOf(headers);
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
        if (auto key = VerifiedSignerKey({pNested->rgValue[i].pbData, pNested->rgValue[i].cbData}, image.imageDigest))
            keys.push_back(*key);
    }
    return keys;
}
