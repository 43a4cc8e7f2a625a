// Which windows hear UM_HOTKEYSCHANGED: the running launchers' main windows, told from other
// top-level windows by their class and caption.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::size_t BROADCAST_MAX_TARGETS = 10;
// Buffers the walk reads each window's class name and text into, terminator included.
inline constexpr std::size_t BROADCAST_CLASS_CHARS = 64;
inline constexpr std::size_t BROADCAST_TEXT_CHARS = 128;

// Class "#32770" and text "Morvane - Tessaly", both exactly.
bool IsLauncherMainWindow(std::wstring_view className, std::wstring_view windowText) noexcept;

// The windows of one broadcast, offered in z-order; keeps the first BROADCAST_MAX_TARGETS matches.
class CBroadcastTargets {
public:
    // False once the list is full: the walk may stop.
    bool Offer(std::uintptr_t window, std::wstring_view className, std::wstring_view windowText);
    bool IsFull() const noexcept { return m_arrWindows.size() >= BROADCAST_MAX_TARGETS; }
    const std::vector<std::uintptr_t>& Windows() const noexcept { return m_arrWindows; }

private:
    std::vector<std::uintptr_t> m_arrWindows;
};
