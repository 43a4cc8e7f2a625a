/*
 * Turns a page's address into a verdict with a checked program name and a site address, and holds
 * the further tests for starting that program. Parsing accepts a name only through
 * IsPlainSiblingName; the path builder checks length alone, so it relies on a name that has passed
 * there. The own-program test and the pace are separate questions, which parsing does not ask.
 * Only the pace keeps state: the names it let through recently, with their times.
 */
#include "gamewnd/GameWindowEnterGameRules.h"

#include "base/AppConstants.h"
#include "base/AsciiCase.h"
#include "store/ServerSettingsRules.h"

namespace {

bool IsPlainNameChar(wchar_t c) noexcept
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' ||
           c == L'.';
}

// The name without a final ".exe".
std::wstring_view ProgramStem(std::wstring_view name) noexcept
{
    constexpr std::wstring_view kExe = L".exe";
    if (name.size() >= kExe.size() && EqualsIgnoringAsciiCase(name.substr(name.size() - kExe.size()), kExe))
        name.remove_suffix(kExe.size());
    return name;
}

}  // namespace

bool IsPlainSiblingName(std::wstring_view name) noexcept
{
    if (name.empty() || name.size() > kSiblingNameMaxChars || name.find(L"..") != std::wstring_view::npos)
        return false;
    for (wchar_t c : name) {
        if (!IsPlainNameChar(c))
            return false;
    }
    return true;
}

EnterGameRequest ParseEnterGame(std::wstring_view url, std::wstring_view siblingSite)
{
    EnterGameRequest request;
    const size_t at = url.find(kEnterGamePrefix);
    if (at == std::wstring_view::npos)
        return request;
    // Set before the checks, so that an early return below refuses the request instead of passing
    // it on.
    request.verdict = EnterGameVerdict::Refused;

    // The text after the prefix itself, wherever it stands in the address.
    std::wstring_view rest = url.substr(at + kEnterGamePrefix.size());
    std::wstring_view site = siblingSite;
    const size_t bar = rest.find(L'|');
    if (bar != std::wstring_view::npos) {
        site = rest.substr(bar + 1);
        rest = rest.substr(0, bar);
        if (!IsAddressSetting(site))
            return request;
    }

    // A browser may add a "/" to what it takes for a host name.
    std::wstring name;
    for (wchar_t c : rest) {
        if (c != L'/')
            name += c;
    }
    // Must come before name[0] is read, since a name of slashes alone is empty by now. "demo/"
    // arrives here as "demo" and leaves as "Demo".
    if (!IsPlainSiblingName(name))
        return request;
    if (name[0] >= L'a' && name[0] <= L'z')
        name[0] = static_cast<wchar_t>(name[0] - 32);

    request.verdict = EnterGameVerdict::Start;
    request.strName = std::move(name);
    request.strSiteAddress.assign(site);
    return request;
}

std::wstring SiblingProgramPath(std::wstring_view installFolder, std::wstring_view name)
{
    std::wstring path(installFolder);
    path += L'\\';
    path += name;
    path += L".exe";
    // A path of exactly kPathChars characters would leave no room for the terminating null.
    if (installFolder.empty() || path.size() >= kPathChars)
        return {};
    return path;
}

bool IsLauncherOwnProgram(std::wstring_view name, std::wstring_view runningExePath) noexcept
{
    const std::wstring_view stem = ProgramStem(name);
    for (const wchar_t* own : {L"Kavrin", L"NewKavrin", L"OldKavrin"}) {
        if (EqualsIgnoringAsciiCase(stem, own))
            return true;
    }
    const size_t slash = runningExePath.find_last_of(L"\\/");
    const std::wstring_view running =
        ProgramStem(slash == std::wstring_view::npos ? runningExePath : runningExePath.substr(slash + 1));
    // Without the empty check, a name of just ".exe", whose stem is empty, would match an empty
    // running path.
    return !running.empty() && EqualsIgnoringAsciiCase(stem, running);
}

bool CSiblingStartPace::Allows(std::wstring_view name, unsigned long long nowMs)
{
    // A name let through at 1000 still blocks at 5999 and is dropped at 6000. Refusals are not
    // recorded, so repeating a request does not prolong the wait.
    std::erase_if(m_recent, [&](const auto& recent) { return nowMs - recent.second >= kSiblingStartIntervalMs; });
    for (const auto& recent : m_recent) {
        if (EqualsIgnoringAsciiCase(recent.first, name))
            return false;
    }
    if (m_recent.size() >= kMaxRecent)
        return false;
    m_recent.emplace_back(name, nowMs);
    return true;
}
