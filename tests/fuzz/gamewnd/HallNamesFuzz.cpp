// A game hall's name as a page asks for it, and the paths and address made from it: a plain name
// is letters, digits, "_" and "-" only, names no device and none of the launcher's own files in
// any case, and its program stays one file inside the hall folder.
// Input: name \0 update host \0 install folder.
#include "FuzzText.h"
#include "gamewnd/HallDownloadRules.h"

namespace {

bool IsNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-';
}

std::wstring AsciiUpper(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CFields fields(data, size);
    const std::wstring name = fields.NextWide();
    const std::wstring host = fields.NextWide();
    const std::wstring install = fields.NextWide();

    const bool bReserved = IsReservedFileName(name);
    FUZZ_CHECK(IsReservedFileName(fuzz::AsciiLower(name)) == bReserved);
    FUZZ_CHECK(IsReservedFileName(AsciiUpper(name)) == bReserved);
    const std::wstring lower = fuzz::AsciiLower(name);
    if (lower == L"con" || lower == L"nul" || lower == L"kavrin" || lower == L"statistic" ||
        (lower.size() == 4 && (lower.rfind(L"com", 0) == 0 || lower.rfind(L"lpt", 0) == 0) && lower[3] >= L'1' &&
         lower[3] <= L'9'))
        FUZZ_CHECK(bReserved);

    if (!IsPlainHallName(name))
        return 0;
    FUZZ_CHECK(!name.empty() && name.size() <= kHallNameMaxChars && !bReserved);
    for (wchar_t c : name)
        FUZZ_CHECK(IsNameChar(c));

    const std::wstring address = HallConfigAddress(host, name);
    FUZZ_CHECK(address == L"http://" + host + L"/update/Config" + name + L".htm");
    const std::wstring folder = HallFolderPath(install);
    FUZZ_CHECK(folder == install + L"\\Halls");
    const std::wstring path = HallDownloadPath(folder, name);
    FUZZ_CHECK(path.size() == folder.size() + 1 + name.size() + 4);
    FUZZ_CHECK(path.substr(0, folder.size() + 1) == folder + L"\\");
    const std::wstring_view file = std::wstring_view(path).substr(folder.size() + 1);
    FUZZ_CHECK(file.find_first_of(L"\\/:.") == name.size() && file.substr(name.size()) == L".exe");
    return 0;
}
