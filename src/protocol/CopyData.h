// WM_COPYDATA between launcher processes: the sender's payload and the receiver's bounded read.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A text ready to send: dwData 0, cbData (characters + 1) * 2, lpData the UTF-16 text with its zero.
class CCopyDataPayload {
public:
    explicit CCopyDataPayload(std::wstring_view text);
    // lpData points into this object, so it stays where it was made.
    CCopyDataPayload(const CCopyDataPayload&) = delete;
    CCopyDataPayload& operator=(const CCopyDataPayload&) = delete;

    // False when the text cannot go whole: a zero inside, or longer than COPYDATA_MAX_TEXT_UNITS.
    bool IsValid() const noexcept { return !m_arrBytes.empty(); }
    const COPYDATASTRUCT& Data() const noexcept { return m_cds; }
    LPARAM AsLParam() const noexcept { return reinterpret_cast<LPARAM>(&m_cds); }

private:
    std::vector<unsigned char> m_arrBytes;
    COPYDATASTRUCT m_cds{};
};

// Sends the text to hTo (SendMessageW, wParam hFrom: the sender's window, by which the receiver
// knows the sending process) and returns the receiver's result; 0 when the text cannot be sent or
// hTo is not a window.
LRESULT SendCopyDataText(HWND hTo, std::wstring_view text, HWND hFrom = nullptr);

// The text of a received WM_COPYDATA, given its lParam, read within cbData only. None for a
// payload that is not a well-formed text; whatever process sent it, reading it stays in bounds.
std::optional<std::wstring> TextOfCopyData(LPARAM lParam);
