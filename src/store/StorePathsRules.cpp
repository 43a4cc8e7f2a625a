/*
 * Joins folders, names and separators into one path per function, each in a single ComposeFitting
 * call. Inputs that would give a misleading path, such as an empty folder or a path lacking a
 * needed backslash, go to Fail, which leaves an empty text. The functions work on their arguments
 * and constants alone and never ask the system, so results depend on nothing else.
 */
#include "store/StorePathsRules.h"

#include "base/FixedText.h"

namespace {

bool Fail(wchar_t* out, size_t cap) noexcept
{
    // With a capacity of 0 there is not even room for the terminator, so out must not be touched.
    if (cap > 0)
        out[0] = L'\0';
    return false;
}

}  // namespace

bool MakeInstallFolder(std::wstring_view commonAppData, wchar_t* out, size_t cap) noexcept
{
    if (commonAppData.empty())
        return Fail(out, cap);
    // kInstallSubfolder brings its own leading backslash: "C:\ProgramData" gives
    // "C:\ProgramData\Morvane\GameLogin".
    return ComposeFitting(out, cap, {commonAppData, kInstallSubfolder});
}

bool MakeStatisticIniPath(std::wstring_view commonAppData, wchar_t* out, size_t cap) noexcept
{
    if (commonAppData.empty())
        return Fail(out, cap);
    return ComposeFitting(out, cap, {commonAppData, kInstallSubfolder, L"\\", kStatisticIniName});
}

bool MakeExeFolderPath(std::wstring_view exePath, const wchar_t* name, wchar_t* out, size_t cap) noexcept
{
    if (!name)
        return !exePath.empty() ? ComposeFitting(out, cap, {exePath}) : Fail(out, cap);
    const size_t slash = exePath.rfind(L'\\');
    if (slash == std::wstring_view::npos)
        return Fail(out, cap);
    // slash + 1 keeps the backslash: for "C:\A\run.exe" slash is 4, the folder part is "C:\A\",
    // and the name "x.ini" gives "C:\A\x.ini".
    return ComposeFitting(out, cap, {exePath.substr(0, slash + 1), name});
}

std::wstring_view FileNameOf(std::wstring_view path) noexcept
{
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

bool MakeInstalledExePath(std::wstring_view installFolder, std::wstring_view exePath, wchar_t* out, size_t cap) noexcept
{
    const std::wstring_view fileName = FileNameOf(exePath);
    // A path ending in a backslash has an empty file name; accepting it would return the folder as
    // if it were a program.
    if (installFolder.empty() || fileName.empty())
        return Fail(out, cap);
    return ComposeFitting(out, cap, {installFolder, L"\\", fileName});
}

bool MakeShortcutPath(std::wstring_view folder, std::wstring_view name, wchar_t* out, size_t cap) noexcept
{
    if (folder.empty() || name.empty())
        return Fail(out, cap);
    return ComposeFitting(out, cap, {folder, L"\\", name, kShortcutExtension});
}

bool MakeStartMenuFolder(std::wstring_view commonPrograms, wchar_t* out, size_t cap) noexcept
{
    if (commonPrograms.empty())
        return Fail(out, cap);
    return ComposeFitting(out, cap, {commonPrograms, L"\\", ShortcutFolderName});
}

bool MakeFormerDesktopShortcut(std::wstring_view documents, std::wstring_view commonDesktop, wchar_t* out,
                               size_t cap) noexcept
{
    const size_t docSlash = documents.rfind(L'\\');
    const size_t deskSlash = commonDesktop.rfind(L'\\');
    if (docSlash == std::wstring_view::npos || deskSlash == std::wstring_view::npos)
        return Fail(out, cap);
    return ComposeFitting(
        out, cap,
        {documents.substr(0, docSlash), commonDesktop.substr(deskSlash), L"\\", LauncherName, kShortcutExtension});
}
