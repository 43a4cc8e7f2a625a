/*
 * Chains a CNG provider and a hash object so that a failure at either step leaves m_hash empty,
 * which Add and Finish test in place of an error flag.
 */
#include "update/Digest.h"

CDigest::CDigest(const wchar_t* pszAlgorithm) noexcept
{
    if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(m_alg.Put(), pszAlgorithm, nullptr, 0))) {
        m_alg.Release();
        return;
    }
    if (!BCRYPT_SUCCESS(::BCryptCreateHash(m_alg.Get(), m_hash.Put(), nullptr, 0, nullptr, 0, 0)))
        m_hash.Release();
}

bool CDigest::Add(const void* pData, ULONG cb) noexcept
{
    return m_hash &&
           BCRYPT_SUCCESS(::BCryptHashData(m_hash.Get(), static_cast<PUCHAR>(const_cast<void*>(pData)), cb, 0));
}

bool CDigest::Finish(void* pOut, ULONG cb) noexcept
{
    return m_hash && BCRYPT_SUCCESS(::BCryptFinishHash(m_hash.Get(), static_cast<PUCHAR>(pOut), cb, 0));
}
