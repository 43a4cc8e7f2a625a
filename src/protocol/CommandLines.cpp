#include "protocol/CommandLines.h"

#include "base/NumberText.h"

#include "protocol/LaunchMode.h"

#include <cstdint>

namespace {

// A window in 32-bit range takes at most 12 characters with its "/".
static_assert(kPeerWindowArgChars - 1 >= 12, "the child's window argument holds any 32-bit value");

// A quote inside, or a backslash just before the closing quote, would end the argument early and
// let the rest of the path become arguments of its own. Neither occurs in a real file path.
bool CanQuote(std::wstring_view path) noexcept
{
    return !path.empty() && path.find(L'"') == std::wstring_view::npos && path.back() != L'\\';
}

std::wstring Quoted(std::wstring_view path)
{
    std::wstring line;
    line.reserve(path.size() + 2);
    line += L'"';
    line += path;
    line += L'"';
    return line;
}

}  // namespace

std::optional<std::wstring> BuildNewGameCommandLine(std::wstring_view exePath, std::int64_t mainWindow, int nTabCount)
{
    if (!CanQuote(exePath))
        return std::nullopt;
    const std::wstring windowArg = L"/" + DecimalText(mainWindow);
    const std::wstring countArg = L"/" + DecimalText(nTabCount);
    // The child reads the window as a 32-bit long: a wider value would come back as another window.
    if (mainWindow < INT32_MIN || mainWindow > INT32_MAX || countArg.size() > kPeerTabCountArgChars - 1)
        return std::nullopt;
    return Quoted(exePath) + L" /newgm " + windowArg + L" " + countArg;
}

std::optional<std::wstring> BuildUpdateCommandLine(std::wstring_view exePath)
{
    if (!CanQuote(exePath))
        return std::nullopt;
    return Quoted(exePath) + L" /update";
}
