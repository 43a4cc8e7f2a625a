// The text a WM_COPYDATA carries between launcher processes: UTF-16 code units with a terminating
// zero, cbData counting the bytes of both.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest text either side takes; a tab title is far shorter.
inline constexpr std::size_t COPYDATA_MAX_TEXT_UNITS = 1024;

// cbData for a text of nUnits code units.
constexpr std::size_t CopyDataByteCount(std::size_t nUnits) noexcept
{
    return (nUnits + 1) * 2;
}

// The bytes lpData points to: the text in UTF-16LE and a zero unit. None for a text holding a zero
// unit or longer than COPYDATA_MAX_TEXT_UNITS, which a receiver would not take whole.
std::optional<std::vector<unsigned char>> BuildCopyDataBytes(std::u16string_view text);

// The text of a received payload, read within its cbData bytes only: at most cbData / 2 units, up
// to the first zero (a sender that left the zero out gets its cbData / 2 units). None for a null
// pointer, a zero or odd byte count, or a text longer than COPYDATA_MAX_TEXT_UNITS.
std::optional<std::u16string> ReadCopyDataText(const void* pData, std::size_t cbData);
