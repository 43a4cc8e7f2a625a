/*
 * Tests a key message by its number first, then by its key code.
 */
#include "mainwnd/MainKeyRules.h"

namespace {

constexpr unsigned int kKeyDown = 0x0100;  // WM_KEYDOWN
constexpr unsigned int kChar = 0x0102;     // WM_CHAR
constexpr std::uint64_t kEscape = 0x1B;
constexpr std::uint64_t kSpace = 0x20;
constexpr std::uint64_t kF5 = 0x74;
constexpr std::uint64_t kCtrlD = 4;
constexpr std::uint32_t kCtrlDHighWord = 0x0020;

}  // namespace

bool IsSwallowedKey(const KeyMessage& msg, bool bForMainWindow) noexcept
{
    return bForMainWindow && msg.message == kKeyDown && (msg.wParam == kEscape || msg.wParam == kSpace);
}

bool IsForwardedKey(const KeyMessage& msg) noexcept
{
    if (msg.message == kKeyDown)
        return msg.wParam == kF5;
    // The low word, the repeat count, is ignored. An lParam of 0x00200001 gives 0x0020 and
    // matches; an auto-repeat, 0x40200001, gives 0x4020 and does not.
    const auto highWord = (static_cast<std::uint64_t>(msg.lParam) >> 16) & 0xFFFF;
    return msg.message == kChar && msg.wParam == kCtrlD && highWord == kCtrlDHighWord;
}
