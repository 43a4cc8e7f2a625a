#include "PeerProcess.h"
#include "PeerProtocol.h"

#include "protocol/CopyData.h"
#include "protocol/CopyDataRules.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CopyDataPayload, CarriesTheTextWithItsTerminator)
{
    const CCopyDataPayload payload(L"1服-甲-乙");
    ASSERT_TRUE(payload.IsValid());
    const COPYDATASTRUCT& cds = payload.Data();
    EXPECT_EQ(cds.dwData, 0u);
    EXPECT_EQ(cds.cbData, 14u);
    EXPECT_EQ(std::memcmp(cds.lpData, L"1服-甲-乙", 14), 0);
    EXPECT_EQ(reinterpret_cast<const COPYDATASTRUCT*>(payload.AsLParam()), &cds);

    EXPECT_FALSE(CCopyDataPayload(std::wstring_view(L"a\0b", 3)).IsValid());
    EXPECT_FALSE(CCopyDataPayload(std::wstring(COPYDATA_MAX_TEXT_UNITS + 1, L'x')).IsValid());
}

// The receiver is another process, which takes titles as a main window does: 1 new, 2 known, 3 not a
// text. What the system delivers is exactly cbData bytes of the sender's buffer.
class CopyDataAcrossProcesses : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.Start(L"receiver"));
        const std::string ready = m_peer.ReadLine();
        ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
        m_hReceiver = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::stoll(ready.substr(6))));
        ASSERT_TRUE(::IsWindow(m_hReceiver));
    }
    void TearDown() override
    {
        ::PostMessageW(m_hReceiver, WM_CLOSE, 0, 0);
        EXPECT_EQ(m_peer.WaitForExit(), 0u);
    }
    LRESULT SendRaw(const void* pData, DWORD cbData)
    {
        COPYDATASTRUCT cds{0, cbData, const_cast<void*>(pData)};
        return ::SendMessageW(m_hReceiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }
    LRESULT Send(std::wstring_view text) { return SendCopyDataText(m_hReceiver, text); }

    CPeerProcess m_peer;
    HWND m_hReceiver = nullptr;
};

TEST_F(CopyDataAcrossProcesses, TitleArrivesWholeAndARepeatIsKnown)
{
    EXPECT_EQ(Send(L"1服-》天下-玩家"), kCopyDataNew);
    EXPECT_EQ(Send(L"1服-》天下-玩家"), kCopyDataKnown);
    EXPECT_EQ(Send(L"1服-》天下-玩家2"), kCopyDataNew);
    // Nothing goes out for a text that cannot go whole.
    EXPECT_EQ(Send(std::wstring_view(L"AB\0CD", 5)), 0);
    EXPECT_EQ(Send(L"AB"), kCopyDataNew);
}

TEST_F(CopyDataAcrossProcesses, PayloadWithoutTerminatorIsReadToItsByteCountOnly)
{
    static const wchar_t buffer[] = L"XYZQQQQ";
    EXPECT_EQ(SendRaw(buffer, 6), kCopyDataNew);
    EXPECT_EQ(Send(L"XYZ"), kCopyDataKnown);
    EXPECT_EQ(Send(L"XYZQQQQ"), kCopyDataNew);
    // A zero inside ends the text.
    static const wchar_t inner[] = L"AB\0CD";
    EXPECT_EQ(SendRaw(inner, sizeof(inner)), kCopyDataNew);
    EXPECT_EQ(Send(L"AB"), kCopyDataKnown);
}

TEST_F(CopyDataAcrossProcesses, MalformedPayloadsAreRefusedAndTheReceiverGoesOn)
{
    static const wchar_t abcd[] = L"ABCD";
    // Wine's own delivery fails beyond about a megabyte, whatever the receiver does.
    const std::vector<wchar_t> huge(500000, L'H');
    std::wstring tooLong(COPYDATA_MAX_TEXT_UNITS + 1, L'L');
    struct Case {
        const char* name;
        const void* pData;
        DWORD cbData;
    } cases[] = {
        {"cbData 0", abcd, 0},
        {"cbData 0, no data", nullptr, 0},
        {"cbData 1", abcd, 1},
        {"odd cbData", abcd, 7},
        {"a megabyte without a zero", huge.data(), static_cast<DWORD>(huge.size() * 2)},
        {"one unit too long", tooLong.c_str(), static_cast<DWORD>((tooLong.size() + 1) * 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendRaw(c.pData, c.cbData), kCopyDataRejected) << c.name;
    // None of them was taken for a shorter text.
    EXPECT_EQ(Send(L"ABC"), kCopyDataNew);
    EXPECT_EQ(Send(L""), kCopyDataNew);
    tooLong.pop_back();
    EXPECT_EQ(Send(tooLong), kCopyDataNew);
}
