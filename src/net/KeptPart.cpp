/*
 * Keeps a cut download resumable through two files beside the target: the part with the bytes so
 * far and a record with the announced total and the validator. WriteResumeRecord makes the record
 * when a download starts, and OpenKeptPart later combines it with the part's actual size into a
 * ResumePoint. Either file alone is not enough to resume.
 */
#include "net/KeptPart.h"

#include "framework/FileEntry.h"

namespace {

std::optional<ResumeRecord> ReadRecord(const wchar_t* pszFilePath)
{
    const std::wstring path = FullExtendedPath(ResumeRecordPathOf(pszFilePath).c_str());
    DWORD dwError = 0;
    COwnedFile file = path.empty() ? COwnedFile() : OpenEntryItself(path, GENERIC_READ, dwError);
    if (!file)
        return std::nullopt;
    // One byte more than a record may have, so that a longer file is seen as such.
    char bytes[kMaxResumeRecordBytes + 1] = {};
    DWORD nRead = 0;
    if (!::ReadFile(file.Get(), bytes, sizeof(bytes), &nRead, nullptr))
        return std::nullopt;
    return ParseResumeRecord(std::string_view(bytes, nRead));
}

}  // namespace

std::wstring PartPathOf(const wchar_t* pszFilePath)
{
    return std::wstring(pszFilePath) + L".part";
}

std::wstring ResumeRecordPathOf(const wchar_t* pszFilePath)
{
    return std::wstring(pszFilePath) + L".resume";
}

std::optional<CKeptPart> OpenKeptPart(const wchar_t* pszFilePath, uint32_t nMaxBodyBytes)
{
    const std::optional<ResumeRecord> record = ReadRecord(pszFilePath);
    if (!record)
        return std::nullopt;
    const std::wstring path = FullExtendedPath(PartPathOf(pszFilePath).c_str());
    DWORD dwError = 0;
    // GENERIC_WRITE does not itself include reading attributes, which the check below needs.
    COwnedFile file =
        path.empty() ? COwnedFile() : OpenEntryItself(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, dwError);
    if (!file)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    // Asked of the open handle rather than the path, so the file examined is the very one that
    // will be written. A high size word of 0 means that the low word is the whole size.
    if (!::GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info.nNumberOfLinks != 1 || info.nFileSizeHigh != 0)
        return std::nullopt;
    ResumePoint point{info.nFileSizeLow, record->total, record->validator};
    // An offset of zero from the end, so that the next write appends.
    LARGE_INTEGER end{};
    if (!CanResume(point, nMaxBodyBytes) || !::SetFilePointerEx(file.Get(), end, nullptr, FILE_END))
        return std::nullopt;
    return CKeptPart{std::move(file), std::move(point)};
}

bool WriteResumeRecord(const wchar_t* pszFilePath, uint32_t total, const std::wstring& validator)
{
    const std::string record = FormatResumeRecord(total, validator);
    // The limit ReadRecord sizes its buffer by, tested before the old record is replaced.
    if (record.size() > kMaxResumeRecordBytes)
        return false;
    COwnedFile file = CreateFileAnew(ResumeRecordPathOf(pszFilePath).c_str(), GENERIC_WRITE, 0, nullptr);
    if (!file)
        return false;
    DWORD nWritten = 0;
    return ::WriteFile(file.Get(), record.data(), static_cast<DWORD>(record.size()), &nWritten, nullptr) &&
           nWritten == record.size();
}

bool HasResumeRecord(const wchar_t* pszFilePath)
{
    // A record that does not parse counts as none; the part itself is not looked at.
    return ReadRecord(pszFilePath).has_value();
}

void DropKeptPart(const wchar_t* pszFilePath)
{
    DeleteFileItself(PartPathOf(pszFilePath).c_str());
    DropResumeRecord(pszFilePath);
}

// Used alone, this leaves the part on disk, but OpenKeptPart no longer takes it up.
void DropResumeRecord(const wchar_t* pszFilePath)
{
    DeleteFileItself(ResumeRecordPathOf(pszFilePath).c_str());
}
