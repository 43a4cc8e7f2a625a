// Digests through CNG: SHA-256 for publisher keys and signed content.
#pragma once

#include "framework/Handles.h"

class CDigest {
public:
    // BCRYPT_SHA256_ALGORITHM (or another CNG hash); Add and Finish fail when it cannot be had.
    explicit CDigest(const wchar_t* pszAlgorithm) noexcept;

    bool Add(const void* pData, ULONG cb) noexcept;
    // cb must be the algorithm's digest size (32 for SHA-256).
    bool Finish(void* pOut, ULONG cb) noexcept;

private:
    COwnedBCryptAlgorithm m_alg;
    COwnedBCryptHash m_hash;
};
