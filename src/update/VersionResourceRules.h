// Who a program says it is: the version resource inside its image (RT_VERSION), read by our own
// walk of the PE resource directory, so that the bytes judged are those the signature covers and
// nothing hostile in them can read outside the file or loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Copies up to out.size() bytes from a file offset into out; returns how many it copied.
using ImageReader = std::function<size_t(uint64_t nOffset, std::span<uint8_t> out)>;

struct CVersionInfo {
    uint64_t nFileVersion = 0;  // VS_FIXEDFILEINFO: major.minor in the high half, build.revision low
    // From the first string table; each UTF-16 code unit in one wchar_t, up to the first zero.
    std::wstring internalName;
    std::wstring originalFilename;
    std::wstring productName;
};

// Nothing when the image holds no readable version resource with a fixed file information.
std::optional<CVersionInfo> VersionInfoOf(const ImageReader& read);
std::optional<CVersionInfo> VersionInfoOfImage(std::span<const uint8_t> image);

// A launcher update names itself as the running launcher does (internal name, original file name,
// product name, compared without regard to ASCII case) and is of a higher file version: an older
// build signed by the same key, or another of its programs, never replaces the launcher.
bool IsNewerLauncher(const CVersionInfo& running, const CVersionInfo& candidate) noexcept;

// A hall names itself as that hall: its internal name is the hall's name or its original file
// name is "<name>.exe".
bool NamesHall(const CVersionInfo& candidate, std::wstring_view hallName) noexcept;
