// Digests through CNG: MD5 for the version key, SHA-256 for publisher keys.
#pragma once

#include "framework/Handles.h"

class CDigest {
public:
    // BCRYPT_MD5_ALGORITHM or BCRYPT_SHA256_ALGORITHM; Add and Finish fail when it cannot be had.
    explicit CDigest(const wchar_t* pszAlgorithm) noexcept;

    bool Add(const void* pData, ULONG cb) noexcept;
    // cb must be the algorithm's digest size (16 for MD5, 32 for SHA-256).
    bool Finish(void* pOut, ULONG cb) noexcept;

private:
    COwnedBCryptAlgorithm m_alg;
    COwnedBCryptHash m_hash;
};
