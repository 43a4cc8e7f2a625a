// Paths composed into fixed buffers from the shell's folders and the executable's path: a result
// either fits whole and is exactly its parts, or the buffer is left empty; nothing is written past
// the buffer (each one is a heap block of exactly its size, so ASan sees any overrun).
// Input: first text \0 second text \0 buffer size (decimal, up to 700).
#include "FuzzText.h"
#include "NumberReading.h"
#include "base/FixedText.h"
#include "store/StorePathsRules.h"

#include <functional>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

using Rule = std::function<bool(wchar_t*, size_t)>;

// expected: the whole text when the inputs are usable, nothing when the rule must refuse them.
void CheckRule(const Rule& rule, size_t cap, const std::optional<std::wstring>& expected)
{
    std::unique_ptr<wchar_t[]> out(new wchar_t[cap]);
    for (size_t i = 0; i < cap; ++i)
        out[i] = L'#';
    const bool ok = rule(out.get(), cap);
    const bool fits = expected && expected->size() < cap;
    FUZZ_CHECK(ok == fits);
    if (ok)
        FUZZ_CHECK(TextOf(out.get(), cap) == *expected && out[expected->size()] == L'\0');
    else if (cap > 0)
        FUZZ_CHECK(out[0] == L'\0');
}

std::optional<std::wstring> Joined(std::initializer_list<std::wstring_view> parts)
{
    std::wstring text;
    for (std::wstring_view part : parts)
        text += part;
    return text;
}

std::optional<std::wstring> UpToLastBackslash(std::wstring_view path, bool keepBackslash)
{
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring_view::npos)
        return std::nullopt;
    return std::wstring(path.substr(0, keepBackslash ? slash + 1 : slash));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring a = fields.NextWide();
    const std::wstring b = fields.NextWide();
    const size_t cap = static_cast<size_t>(fuzz::DecimalOf(fields.NextBytes())) % 701;
    const std::wstring ext(kShortcutExtension);

    CheckRule([&](wchar_t* o, size_t c) { return ComposeFitting(o, c, {a, b}); }, cap, Joined({a, b}));
    CheckRule([&](wchar_t* o, size_t c) { return ComposeFitting(o, c, {}); }, cap, std::wstring());
    CheckRule([&](wchar_t* o, size_t c) { return MakeInstallFolder(a, o, c); }, cap,
              a.empty() ? std::nullopt : Joined({a, kInstallSubfolder}));
    CheckRule([&](wchar_t* o, size_t c) { return MakeStatisticIniPath(a, o, c); }, cap,
              a.empty() ? std::nullopt : Joined({a, kInstallSubfolder, L"\\", kStatisticIniName}));
    CheckRule([&](wchar_t* o, size_t c) { return MakeExeFolderPath(a, nullptr, o, c); }, cap,
              a.empty() ? std::nullopt : std::optional<std::wstring>(a));
    const std::optional<std::wstring> folder = UpToLastBackslash(a, true);
    CheckRule([&](wchar_t* o, size_t c) { return MakeExeFolderPath(a, b.c_str(), o, c); }, cap,
              folder ? Joined({*folder, std::wstring_view(b.c_str())}) : std::nullopt);

    const std::wstring_view fileName = FileNameOf(b);
    FUZZ_CHECK(fileName.find(L'\\') == std::wstring_view::npos && std::wstring_view(b).ends_with(fileName));
    FUZZ_CHECK(fileName.size() == b.size() || b[b.size() - fileName.size() - 1] == L'\\');
    CheckRule([&](wchar_t* o, size_t c) { return MakeInstalledExePath(a, b, o, c); }, cap,
              a.empty() || fileName.empty() ? std::nullopt : Joined({a, L"\\", fileName}));
    CheckRule([&](wchar_t* o, size_t c) { return MakeShortcutPath(a, b, o, c); }, cap,
              a.empty() || b.empty() ? std::nullopt : Joined({a, L"\\", b, ext}));
    CheckRule([&](wchar_t* o, size_t c) { return MakeStartMenuFolder(a, o, c); }, cap,
              a.empty() ? std::nullopt : Joined({a, L"\\", ShortcutFolderName}));
    const std::optional<std::wstring> documents = UpToLastBackslash(a, false);
    const size_t deskSlash = b.rfind(L'\\');
    CheckRule([&](wchar_t* o, size_t c) { return MakeFormerDesktopShortcut(a, b, o, c); }, cap,
              documents && deskSlash != std::wstring::npos
                  ? Joined({*documents, std::wstring_view(b).substr(deskSlash), L"\\", LauncherName, ext})
                  : std::nullopt);

    // Truncating copies keep the start of the text and always end in a terminator.
    std::unique_ptr<wchar_t[]> out(new wchar_t[cap]);
    CopyTruncated(out.get(), cap, a);
    if (cap > 0) {
        const std::wstring_view copied = TextOf(out.get(), cap);
        const size_t n = std::min(a.size(), cap - 1);
        FUZZ_CHECK(out[n] == L'\0');
        FUZZ_CHECK(std::wstring_view(out.get(), n) == std::wstring_view(a).substr(0, n));
        FUZZ_CHECK(copied.size() <= n);
    }
    // A buffer without a terminator reads no further than its end.
    for (size_t i = 0; i < cap; ++i)
        out[i] = L'x';
    FUZZ_CHECK(TextOf(out.get(), cap).size() == cap);
    return 0;
}
