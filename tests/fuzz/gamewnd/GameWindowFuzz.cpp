// What a game page hands the game window: a favourite's proposed name (the page title) and an
// "app://entergame|" request. A favourite stays one file name inside its folder, never a device;
// a request starts only a plain name, never the launcher's own programs, at most once an interval.
// Input: proposed name \0 folder \0 entergame address \0 running executable's path.
#include "FuzzText.h"
#include "base/AsciiCase.h"
#include "gamewnd/FavDlgRules.h"
#include "gamewnd/GameWindowEnterGameRules.h"
#include "store/ServerSettingsRules.h"

namespace {

// Splits one fuzz input into four texts and holds the favourite and enter-game rules to properties
// spelled out here a second time. The first two texts go to CheckFavoriteName, which checks the
// cleaned name and then the path built from it. The last two go to CheckEnterGame, which goes on
// to the name, path and pacing checks only for a Start verdict. IsDeviceStem restates the
// device-name rule, so the cleaned name is not judged by the code that made it.
bool IsDeviceStem(std::wstring_view name)
{
    // Only the text before the first dot counts, less its trailing spaces: "CON .tar.gz" gives
    // "con".
    std::wstring_view stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.remove_suffix(1);
    const std::wstring upper = fuzz::AsciiLower(stem);
    if (upper == L"con" || upper == L"prn" || upper == L"aux" || upper == L"nul")
        return true;
    if (upper.size() != 4 || (upper.substr(0, 3) != L"com" && upper.substr(0, 3) != L"lpt"))
        return false;
    // The superscript digits one to three count as port digits too; "com0" is no device.
    const wchar_t d = upper[3];
    return (d >= L'1' && d <= L'9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
}

void CheckFavoriteName(std::wstring_view proposed, std::wstring_view folder)
{
    const std::wstring name = FavoriteFileName(proposed);
    FUZZ_CHECK(name.size() <= kFavoriteNameChars);
    for (wchar_t c : name)
        FUZZ_CHECK(c >= 0x20 && c != 0x7F && std::wstring_view(L"\\/:*?\"<>|").find(c) == std::wstring_view::npos);
    if (!name.empty()) {
        FUZZ_CHECK(name.front() != L' ');
        FUZZ_CHECK(name.back() != L' ' && name.back() != L'.');
        FUZZ_CHECK(!IsDeviceStem(name));
    }
    // Cleaning a cleaned name must change nothing, also when the result is empty.
    FUZZ_CHECK(FavoriteFileName(name) == name);

    const std::wstring path = FavoritePath(folder, proposed);
    if (path.empty())
        return;
    FUZZ_CHECK(path.size() <= kFavoritePathChars);
    FUZZ_CHECK(path.substr(0, folder.size()) == folder && path[folder.size()] == L'\\');
    FUZZ_CHECK(path.size() >= folder.size() + 5 && path.substr(path.size() - 4) == L".url");
    // The 5 is the backslash plus ".url". The size check above keeps the subtraction from
    // wrapping: folder "C:\F" and path "C:\F\a.url" leave 10 - 4 - 5 = 1 character.
    const std::wstring_view file = std::wstring_view(path).substr(folder.size() + 1, path.size() - folder.size() - 5);
    FUZZ_CHECK(file.find_first_of(L"\\/:") == std::wstring_view::npos);
}

void CheckEnterGame(std::wstring_view url, std::wstring_view running)
{
    const std::wstring_view site = L"http://www.morvane.example.com/";
    const EnterGameRequest request = ParseEnterGame(url, site);
    const bool bCarries = url.find(kEnterGamePrefix) != std::wstring_view::npos;
    // The prefix counts anywhere in the address, not just at its start.
    FUZZ_CHECK((request.verdict == EnterGameVerdict::PassOn) == !bCarries);
    if (request.verdict != EnterGameVerdict::Start) {
        FUZZ_CHECK(request.strName.empty());
        return;
    }
    FUZZ_CHECK(IsPlainSiblingName(request.strName));
    FUZZ_CHECK(!(request.strName[0] >= L'a' && request.strName[0] <= L'z'));
    FUZZ_CHECK(IsAddressSetting(request.strSiteAddress));
    const std::wstring path = SiblingProgramPath(L"C:\\ProgramData\\Morvane\\GameLogin", request.strName);
    FUZZ_CHECK(path == L"C:\\ProgramData\\Morvane\\GameLogin\\" + request.strName + L".exe");

    // The launcher's own names in any ASCII case, with or without ".exe".
    const bool bOwn = IsLauncherOwnProgram(request.strName, running);
    std::wstring stem = fuzz::AsciiLower(request.strName);
    if (stem.size() >= 4 && stem.substr(stem.size() - 4) == L".exe")
        stem.resize(stem.size() - 4);
    // Without a separator, npos + 1 wraps to 0 and the whole text is taken.
    std::wstring runningStem = fuzz::AsciiLower(running.substr(running.find_last_of(L"\\/") + 1));
    if (running.find_last_of(L"\\/") == std::wstring_view::npos)
        runningStem = fuzz::AsciiLower(running);
    if (runningStem.size() >= 4 && runningStem.substr(runningStem.size() - 4) == L".exe")
        runningStem.resize(runningStem.size() - 4);
    // An empty running stem, as from a path ending in a separator, must match nothing.
    const bool bExpected = stem == L"kavrin" || stem == L"newkavrin" || stem == L"oldkavrin" ||
                           (!runningStem.empty() && stem == runningStem);
    FUZZ_CHECK(bOwn == bExpected);
    FUZZ_CHECK(IsLauncherOwnProgram(fuzz::AsciiLower(request.strName), running) == bOwn);

    // The order matters: the refused try, one short of the interval, must not restart it, or the
    // third call would be refused too.
    CSiblingStartPace pace;
    FUZZ_CHECK(pace.Allows(request.strName, 100));
    FUZZ_CHECK(!pace.Allows(fuzz::AsciiLower(request.strName), 100 + kSiblingStartIntervalMs - 1));
    FUZZ_CHECK(pace.Allows(request.strName, 100 + kSiblingStartIntervalMs));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    // Each call takes the next field, so the order of these four calls is the input format.
    const std::wstring proposed = fields.NextWide();
    const std::wstring folder = fields.NextWide();
    const std::wstring url = fields.NextWide();
    const std::wstring running = fields.NextWide();
    CheckFavoriteName(proposed, folder);
    CheckEnterGame(url, running);
    return 0;
}
