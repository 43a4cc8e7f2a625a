/*
 * Puts the byte format of BuildCopyDataBytes and ReadCopyDataText into the Windows structure and
 * message, so that sender and receiver keep to one layout and one length limit.
 */
#include "protocol/CopyData.h"

#include "protocol/CopyDataRules.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide text is UTF-16 on Windows");

CCopyDataPayload::CCopyDataPayload(std::wstring_view text)
{
    const std::u16string units(text.begin(), text.end());
    if (auto bytes = BuildCopyDataBytes(units))
        m_arrBytes = std::move(*bytes);
    m_cds.dwData = 0;
    m_cds.cbData = static_cast<DWORD>(m_arrBytes.size());
    // Set only once the vector has its final bytes, because lpData borrows its buffer. A refused
    // text leaves cbData 0 and a null pointer.
    m_cds.lpData = m_arrBytes.empty() ? nullptr : m_arrBytes.data();
}

LRESULT SendCopyDataText(HWND hTo, std::wstring_view text, HWND hFrom)
{
    const CCopyDataPayload payload(text);
    if (!payload.IsValid() || !::IsWindow(hTo))
        return 0;
    // SendMessageW returns after the receiver has handled the message, so the local payload
    // outlives the reading of it.
    return ::SendMessageW(hTo, WM_COPYDATA, reinterpret_cast<WPARAM>(hFrom), payload.AsLParam());
}

std::optional<std::wstring> TextOfCopyData(LPARAM lParam)
{
    const auto* pcds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!pcds)
        return std::nullopt;
    // The system hands over exactly cbData bytes of the sender's; nothing beyond them is ours to read.
    const auto units = ReadCopyDataText(pcds->lpData, pcds->cbData);
    if (!units)
        return std::nullopt;
    return std::wstring(units->begin(), units->end());
}
