// Time-stamps of a signer's signature that a time-stamping authority the machine trusts has made:
// RFC 3161 tokens in the signer's unsigned attributes, verified by our own reading.
#pragma once

#include "update/TimestampRules.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

TimeTicks TicksOf(const FILETIME& time) noexcept;
TimeTicks NowTicks() noexcept;
CValidity ValidityOf(PCCERT_CONTEXT pCert) noexcept;

// The times of the tokens on the message's one signer that stamp its signature (the token's
// imprint is the digest of the signer's encrypted digest), whose own signature verifies, and
// whose signer is a time-stamping certificate valid at that time that chains to a root this
// machine trusts. A self-made authority extends nothing.
std::vector<TimeTicks> TrustedStampTimes(HCRYPTMSG hMsg);
