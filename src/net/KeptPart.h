// The part file of a cut download and the record beside it ("<path>.part", "<path>.resume"),
// kept so that the next attempt asks only for the rest. The part is taken up again only as the
// plain file it was made as (no link, no second name), and the record only as ResumeRules reads it.
#pragma once

#include "framework/Handles.h"
#include "net/ResumeRules.h"

#include <optional>
#include <string>

struct CKeptPart {
    COwnedFile file;  // open for writing at its end
    ResumePoint point;
};

std::wstring PartPathOf(const wchar_t* pszFilePath);
std::wstring ResumeRecordPathOf(const wchar_t* pszFilePath);

// The part and record of an earlier attempt when the download can go on from them; nothing
// otherwise (what stood there is then left for the fresh download to replace).
std::optional<CKeptPart> OpenKeptPart(const wchar_t* pszFilePath, uint32_t nMaxBodyBytes);

// The record of a download that has just started, made anew; false when it could not be written.
bool WriteResumeRecord(const wchar_t* pszFilePath, uint32_t total, const std::wstring& validator);

// Whether a record stands beside the path: its part is kept for the next start.
bool HasResumeRecord(const wchar_t* pszFilePath);

// Removes the part and the record, each as itself.
void DropKeptPart(const wchar_t* pszFilePath);
void DropResumeRecord(const wchar_t* pszFilePath);
