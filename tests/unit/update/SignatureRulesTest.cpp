#include "update/SignatureRules.h"

#include <gtest/gtest.h>

TEST(PublisherKey, SixtyFourHexDigitsOnly)
{
    const auto key = ParsePublisherKey(L" 00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff\t");
    ASSERT_TRUE(key);
    EXPECT_EQ((*key)[0], 0x00);
    EXPECT_EQ((*key)[10], 0xAA);
    EXPECT_EQ((*key)[31], 0xFF);
    for (const wchar_t* bad : {L"", L"0011", L"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeef",
                               L"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff0",
                               L"0x112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff",
                               L"00 12233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff"})
        EXPECT_FALSE(ParsePublisherKey(bad)) << testing::PrintToString(std::wstring(bad));
}

TEST(PublisherKey, OnlyAValidSignatureLeavesTheSignerToDecide)
{
    EXPECT_TRUE(IsAcceptedTrustStatus(0));
    EXPECT_TRUE(IsAcceptedTrustStatus(0x800B0109));  // CERT_E_UNTRUSTEDROOT: the pin is the anchor
    for (uint32_t refused : {0x800B0100u /* TRUST_E_NOSIGNATURE */, 0x80096010u /* TRUST_E_BAD_DIGEST */,
                             0x800B010Cu /* CERT_E_REVOKED */, 0x800B0101u /* CERT_E_EXPIRED */,
                             0x80096004u /* TRUST_E_CERT_SIGNATURE */, 0x800B0004u /* TRUST_E_SUBJECT_NOT_TRUSTED */})
        EXPECT_FALSE(IsAcceptedTrustStatus(refused)) << std::hex << refused;
}
