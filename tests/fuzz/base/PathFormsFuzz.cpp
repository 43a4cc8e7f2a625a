// Paths the per-user shell folder values name, as the cache clearing and the favourites compare
// them with the user's profile: the extended-length form and the strictly-below test.
// Input: path \0 folder.
#include "FuzzText.h"
#include "base/PathForms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring path = fields.NextWide();
    const std::wstring folder = fields.NextWide();

    const std::wstring extended = ExtendedLengthPath(path);
    if (!extended.empty()) {
        FUZZ_CHECK(extended.rfind(L"\\\\?\\", 0) == 0);
        FUZZ_CHECK(ExtendedLengthPath(extended) == extended);
        FUZZ_CHECK(extended.size() >= path.size());
    }
    FUZZ_CHECK(path.rfind(L"\\\\.\\", 0) != 0 || extended.empty());

    // Independent reading: the folder without trailing backslashes, then one, then components
    // that are neither empty nor "." nor "..".
    std::wstring_view base = folder;
    while (!base.empty() && base.back() == L'\\')
        base.remove_suffix(1);
    bool bExpected = !base.empty() && path.size() > base.size() + 1 &&
                     fuzz::AsciiLower(path.substr(0, base.size())) == fuzz::AsciiLower(base) &&
                     path[base.size()] == L'\\';
    if (bExpected) {
        std::wstring_view rest = std::wstring_view(path).substr(base.size() + 1);
        size_t start = 0;
        for (;;) {
            const size_t end = rest.find(L'\\', start);
            const std::wstring_view part = rest.substr(start, end == std::wstring_view::npos ? end : end - start);
            if (part.empty() || part == L"." || part == L"..")
                bExpected = false;
            if (end == std::wstring_view::npos)
                break;
            start = end + 1;
        }
    }
    FUZZ_CHECK(IsInsideFolder(path, folder) == bExpected);
    FUZZ_CHECK(!IsInsideFolder(folder, folder));
    if (!base.empty())
        FUZZ_CHECK(IsInsideFolder(std::wstring(base) + L"\\x", folder));
    return 0;
}
