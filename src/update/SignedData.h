// Signatures verified by our own reading of a PE image's certificate table: the nested ones, which
// WinVerifyTrust does not report (Wine cannot pick a signature by index), each bound to the image
// through its content's digest as the primary one is.
#pragma once

#include "update/SignatureRules.h"

#include <windows.h>
#include <wincrypt.h>

#include <optional>
#include <span>
#include <vector>

// SHA-256 of the DER SubjectPublicKeyInfo, the value `openssl pkey -pubin -outform der` gives.
std::optional<PublisherKey> PublisherKeyOf(PCCERT_CONTEXT pCert);

// The image's certificate table as read through hFile, with the SHA-256 image digest that every
// signature in it must name; only for a tight table (nothing after or around its one signature).
struct CSignedImage {
    std::vector<uint8_t> signature;  // the primary PKCS#7 SignedData (DER)
    PublisherKey imageDigest;
};
std::optional<CSignedImage> ReadSignedImage(HANDLE hFile);

// The signers of the signatures nested in the primary one whose signature verifies, whose content
// names this image's digest and whose certificate is within its validity now, or was when a
// trusted time-stamp says the signature was made.
std::vector<PublisherKey> NestedSignerKeys(const CSignedImage& image);
