/*
 * Finds the time-stamp tokens on a message's signer and returns the times of those that hold.
 * TrustedStampTimes takes the signer's encrypted digest and token attribute from the message, and
 * StampTime puts the tokens through their tests: imprint, signature, certificate validity, usage
 * and chain. The certificate tests use the stamped time instead of the present. A token that fails
 * is left out, so an empty result means that no stamp counts. The small conversions turn FILETIME
 * into the 64-bit ticks that the rules compare.
 */
#include "update/Timestamp.h"

#include "update/CryptMsg.h"
#include "update/SignedDataRules.h"

#include <algorithm>
#include <string_view>

namespace {

// A release's signature carries one token; more is no time-stamp of ours.
constexpr DWORD kMaxTokens = 4;

// The inverse of TicksOf: the first cast keeps the low 32 bits, the shift brings down the high
// ones.
FILETIME FileTimeOf(TimeTicks ticks) noexcept
{
    FILETIME time{};
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

bool HasTimeStampingExtension(PCCERT_CONTEXT pCert)
{
    DWORD cb = 0;
    // The flag limits the answer to the certificate's own extension, leaving out usages set as a
    // property in a store. A certificate without the extension ends in false, be it by a failed
    // call or by an empty list.
    if (!::CertGetEnhancedKeyUsage(pCert, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, nullptr, &cb) || cb == 0)
        return false;
    std::vector<uint8_t> buffer(cb);
    auto* pUsage = reinterpret_cast<CERT_ENHKEY_USAGE*>(buffer.data());
    if (!::CertGetEnhancedKeyUsage(pCert, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, pUsage, &cb))
        return false;
    // The views point at strings that belong to buffer, which must stay unchanged while they are
    // in use.
    std::vector<std::string_view> usages;
    for (DWORD i = 0; i < pUsage->cUsageIdentifier; ++i) {
        if (pUsage->rgpszUsageIdentifier[i])
            usages.emplace_back(pUsage->rgpszUsageIdentifier[i]);
    }
    return HasTimeStampingUsage(usages);
}

// The machine's own chain engine, so that only a root an administrator trusts counts; from what the
// token carries and the machine's stores, never fetched (as the signature's own check is not).
bool ChainsToTrustedRoot(PCCERT_CONTEXT pCert, HCERTSTORE hCarried, TimeTicks at)
{
    // The chain is judged at the stamped time, so an authority's certificate that has expired
    // since does not spoil the stamp.
    FILETIME when = FileTimeOf(at);
    LPSTR usage = const_cast<LPSTR>(kTimeStampingUsageOid);
    CERT_CHAIN_PARA para{};
    para.cbSize = sizeof(para);
    para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    para.RequestedUsage.Usage.cUsageIdentifier = 1;
    para.RequestedUsage.Usage.rgpszUsageIdentifier = &usage;
    COwnedCertChain chain;
    if (!::CertGetCertificateChain(HCCE_LOCAL_MACHINE, pCert, &when, hCarried, &para,
                                   CERT_CHAIN_CACHE_ONLY_URL_RETRIEVAL, nullptr, chain.Put()))
        return false;
    // The call also succeeds for a chain that is not trusted; the verdict is in the status, where
    // a single error bit refuses it.
    return chain.Get()->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR;
}

std::optional<TimeTicks> StampTime(std::span<const uint8_t> token, std::span<const uint8_t> encryptedDigest)
{
    const COwnedCryptMsg msg = DecodeSignedData(token);
    std::vector<uint8_t> content;
    if (!msg || !HasContentType(msg.Get(), kTstInfoOid) || !MsgParam(msg.Get(), CMSG_CONTENT_PARAM, 0, content))
        return std::nullopt;
    // info holds views into content, so content must outlive it.
    const std::optional<CTimestampInfo> info = ReadTimestampInfo(content);
    const auto stamped = Sha256(encryptedDigest);
    // The imprint ties the token to this very signature: one taken from another signature carries
    // the digest of other bytes. The token's signer must in turn cover the whole TSTInfo, tag and
    // length included, unlike the image's signer, who covers the value alone.
    if (!info || !stamped || !std::ranges::equal(info->imprint, *stamped) ||
        !IsSoleSignerOver(msg.Get(), info->tstInfo, TokenSignerDigestOf))
        return std::nullopt;
    const COwnedCertStore carried(::CertOpenStore(CERT_STORE_PROV_MSG, kMsgEncoding, 0, 0, msg.Get()));
    if (!carried)
        return std::nullopt;
    const COwnedCertContext tsa = VerifiedSignerCert(msg.Get(), carried.Get());
    FILETIME when = FileTimeOf(info->nTime);
    // CertVerifyTimeValidity gives 0 inside the validity, -1 before and 1 after it. The null test
    // must stay first, as the later ones use the certificate.
    if (!tsa || ::CertVerifyTimeValidity(&when, tsa.Get()->pCertInfo) != 0 || !HasTimeStampingExtension(tsa.Get()) ||
        !ChainsToTrustedRoot(tsa.Get(), carried.Get(), info->nTime))
        return std::nullopt;
    return info->nTime;
}

}  // namespace

TimeTicks TicksOf(const FILETIME& time) noexcept
{
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 2
    // give 4,294,967,298.
    return (static_cast<TimeTicks>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

TimeTicks NowTicks() noexcept
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return TicksOf(now);
}

// pCert must not be null; it is used unchecked.
CValidity ValidityOf(PCCERT_CONTEXT pCert) noexcept
{
    return CValidity{TicksOf(pCert->pCertInfo->NotBefore), TicksOf(pCert->pCertInfo->NotAfter)};
}

std::vector<TimeTicks> TrustedStampTimes(HCRYPTMSG hMsg)
{
    std::vector<TimeTicks> times;
    std::vector<uint8_t> info;
    std::vector<uint8_t> attributes;
    if (!MsgParam(hMsg, CMSG_SIGNER_INFO_PARAM, 0, info) ||
        !MsgParam(hMsg, CMSG_SIGNER_UNAUTH_ATTR_PARAM, 0, attributes))
        return times;
    const auto* pInfo = reinterpret_cast<const CMSG_SIGNER_INFO*>(info.data());
    // A view into info, which must live until the loop below is done.
    const std::span<const uint8_t> encryptedDigest(pInfo->EncryptedHash.pbData, pInfo->EncryptedHash.cbData);
    const CRYPT_ATTRIBUTE* pTokens = FindAttribute(attributes, kTimestampTokenOid);
    if (!pTokens)
        return times;
    for (DWORD i = 0; i < std::min(pTokens->cValue, kMaxTokens); ++i) {
        if (auto time = StampTime({pTokens->rgValue[i].pbData, pTokens->rgValue[i].cbData}, encryptedDigest))
            times.push_back(*time);
    }
    return times;
}
