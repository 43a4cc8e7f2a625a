/*
 * Reads a DER-encoded signed message through CryptoAPI and checks what it signs and with which
 * certificate. DecodeSignedData gives the message handle that the other checks work on.
 * IsSoleSignerOver ties the signed attributes to the covered bytes by their digest, and
 * VerifiedSignerCert ties the signature to a certificate's key. Neither replaces the other: a
 * matching digest alone does not show that the signature is valid.
 */
#include "update/CryptMsg.h"

#include "update/Digest.h"
#include "update/SignedDataRules.h"

#include <algorithm>
#include <cstring>

namespace {

std::optional<std::vector<uint8_t>> DigestOf(SignerDigest kind, std::span<const uint8_t> bytes)
{
    const wchar_t* pszAlgorithm = kind == SignerDigest::Sha512   ? BCRYPT_SHA512_ALGORITHM
                                  : kind == SignerDigest::Sha384 ? BCRYPT_SHA384_ALGORITHM
                                                                 : BCRYPT_SHA256_ALGORITHM;
    // The buffer length must match the algorithm chosen above: 64, 48 or 32 bytes.
    std::vector<uint8_t> digest(kind == SignerDigest::Sha512 ? 64 : kind == SignerDigest::Sha384 ? 48 : 32);
    CDigest hash(pszAlgorithm);
    if (!hash.Add(bytes.data(), static_cast<ULONG>(bytes.size())) ||
        !hash.Finish(digest.data(), static_cast<ULONG>(digest.size())))
        return std::nullopt;
    return digest;
}

}  // namespace

std::optional<PublisherKey> Sha256(std::span<const uint8_t> bytes)
{
    CDigest sha256(BCRYPT_SHA256_ALGORITHM);
    PublisherKey digest{};
    if (!sha256.Add(bytes.data(), static_cast<ULONG>(bytes.size())) ||
        !sha256.Finish(digest.data(), static_cast<ULONG>(digest.size())))
        return std::nullopt;
    return digest;
}

// Asks for the size first, then for the data. An empty value counts as failure, so after success
// callers may read value without testing for emptiness.
bool MsgParam(HCRYPTMSG hMsg, DWORD type, DWORD index, std::vector<uint8_t>& value)
{
    DWORD cb = 0;
    if (!::CryptMsgGetParam(hMsg, type, index, nullptr, &cb) || cb == 0)
        return false;
    value.resize(cb);
    if (!::CryptMsgGetParam(hMsg, type, index, value.data(), &cb))
        return false;
    // The second call reports the bytes really written, which can be fewer than the size first
    // announced.
    value.resize(cb);
    return true;
}

COwnedCryptMsg DecodeSignedData(std::span<const uint8_t> der)
{
    // Message type 0 lets the decoder take the type from the data; it is checked below, once the
    // message is complete.
    COwnedCryptMsg msg(::CryptMsgOpenToDecode(kMsgEncoding, 0, 0, 0, nullptr, nullptr));
    if (!msg || !::CryptMsgUpdate(msg.Get(), der.data(), static_cast<DWORD>(der.size()), TRUE))
        return {};
    DWORD type = 0;
    DWORD cb = sizeof(type);
    if (!::CryptMsgGetParam(msg.Get(), CMSG_TYPE_PARAM, 0, &type, &cb) || type != CMSG_SIGNED)
        return {};
    return msg;
}

bool HasContentType(HCRYPTMSG hMsg, const char* pszOid)
{
    std::vector<uint8_t> value;
    // The terminator is checked first so that strcmp stops inside the buffer.
    return MsgParam(hMsg, CMSG_INNER_CONTENT_TYPE_PARAM, 0, value) && value.back() == '\0' &&
           std::strcmp(reinterpret_cast<const char*>(value.data()), pszOid) == 0;
}

// The result points into the attributes buffer, so it is valid only while that vector is neither
// changed nor destroyed.
const CRYPT_ATTRIBUTE* FindAttribute(const std::vector<uint8_t>& attributes, const char* pszOid)
{
    const auto* pAttrs = reinterpret_cast<const CRYPT_ATTRIBUTES*>(attributes.data());
    for (DWORD i = 0; i < pAttrs->cAttr; ++i) {
        if (pAttrs->rgAttr[i].pszObjId && std::strcmp(pAttrs->rgAttr[i].pszObjId, pszOid) == 0)
            return &pAttrs->rgAttr[i];
    }
    return nullptr;
}

bool IsSoleSignerOver(HCRYPTMSG hMsg, std::span<const uint8_t> covered, SignerDigestRule digestOf)
{
    DWORD signers = 0;
    DWORD cb = sizeof(signers);
    // With exactly one signer, index 0 in the calls below can mean no other.
    if (!::CryptMsgGetParam(hMsg, CMSG_SIGNER_COUNT_PARAM, 0, &signers, &cb) || signers != 1)
        return false;
    std::vector<uint8_t> value;
    if (!MsgParam(hMsg, CMSG_SIGNER_INFO_PARAM, 0, value))
        return false;
    const auto* pInfo = reinterpret_cast<const CMSG_SIGNER_INFO*>(value.data());
    const std::optional<SignerDigest> kind =
        pInfo->HashAlgorithm.pszObjId ? digestOf(pInfo->HashAlgorithm.pszObjId) : std::nullopt;
    if (!kind)
        return false;
    // This reuses value and so invalidates pInfo; the digest kind had to be taken from it before.
    // A signer without signed attributes fails here.
    if (!MsgParam(hMsg, CMSG_SIGNER_AUTH_ATTR_PARAM, 0, value))
        return false;
    const CRYPT_ATTRIBUTE* pDigest = FindAttribute(value, szOID_RSA_messageDigest);
    if (!pDigest || pDigest->cValue != 1)
        return false;
    const auto signedDigest = DerOctetString({pDigest->rgValue[0].pbData, pDigest->rgValue[0].cbData});
    const auto coveredDigest = DigestOf(*kind, covered);
    // Lengths are compared too, so a shortened digest does not match.
    return signedDigest && coveredDigest && std::ranges::equal(*signedDigest, *coveredDigest);
}

COwnedCertContext VerifiedSignerCert(HCRYPTMSG hMsg, HCERTSTORE hMsgStore)
{
    std::vector<uint8_t> certInfo;
    if (!MsgParam(hMsg, CMSG_SIGNER_CERT_INFO_PARAM, 0, certInfo))
        return {};
    // The lookup goes by the issuer and serial number in certInfo, among the certificates of
    // hMsgStore.
    COwnedCertContext cert(
        ::CertGetSubjectCertificateFromStore(hMsgStore, kMsgEncoding, reinterpret_cast<PCERT_INFO>(certInfo.data())));
    if (!cert)
        return {};
    CMSG_CTRL_VERIFY_SIGNATURE_EX_PARA verify{};
    verify.cbSize = sizeof(verify);
    verify.dwSignerIndex = 0;
    verify.dwSignerType = CMSG_VERIFY_SIGNER_CERT;
    verify.pvSigner = const_cast<CERT_CONTEXT*>(cert.Get());
    // Checks the signature with this certificate's public key; it gives no verdict on the
    // certificate's chain.
    if (!::CryptMsgControl(hMsg, 0, CMSG_CTRL_VERIFY_SIGNATURE_EX, &verify))
        return {};
    return cert;
}
