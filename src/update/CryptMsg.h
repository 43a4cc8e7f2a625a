// Owners of CryptoAPI messages, stores, certificates and chains, and the readings of a decoded
// PKCS#7 SignedData that the signature checks share.
#pragma once

#include "framework/Handles.h"
#include "update/SignatureRules.h"
#include "update/SignedDataRules.h"

#include <windows.h>
#include <wincrypt.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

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
struct CertChainTraits {
    using Handle = PCCERT_CHAIN_CONTEXT;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::CertFreeCertificateChain(h); }
};
using COwnedCryptMsg = CUniqueHandle<CryptMsgTraits>;
using COwnedCertStore = CUniqueHandle<CertStoreTraits>;
using COwnedCertContext = CUniqueHandle<CertContextTraits>;
using COwnedCertChain = CUniqueHandle<CertChainTraits>;

inline constexpr DWORD kMsgEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

std::optional<PublisherKey> Sha256(std::span<const uint8_t> bytes);

// A parameter of the message as CryptMsgGetParam gives it; false when it has none.
bool MsgParam(HCRYPTMSG hMsg, DWORD type, DWORD index, std::vector<uint8_t>& value);

// The decoded message when der is a PKCS#7 SignedData; an empty owner otherwise.
COwnedCryptMsg DecodeSignedData(std::span<const uint8_t> der);

// The content type of the message's signed content, when it is pszOid.
bool HasContentType(HCRYPTMSG hMsg, const char* pszOid);

// The attribute of that type in a CRYPT_ATTRIBUTES that MsgParam read.
const CRYPT_ATTRIBUTE* FindAttribute(const std::vector<uint8_t>& attributes, const char* pszOid);

// Whether the message has exactly one signer, signing the digest of covered (its message digest
// attribute) with an algorithm that digestOf accepts.
using SignerDigestRule = std::optional<SignerDigest> (*)(std::string_view oid) noexcept;
bool IsSoleSignerOver(HCRYPTMSG hMsg, std::span<const uint8_t> covered, SignerDigestRule digestOf);

// The certificate, among those the message carries, of its one signer, when the signature over
// its attributes verifies with that certificate's key.
COwnedCertContext VerifiedSignerCert(HCRYPTMSG hMsg, HCERTSTORE hMsgStore);
