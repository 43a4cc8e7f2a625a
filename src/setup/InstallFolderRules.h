// When a folder of the install path may be kept: the elevated launcher copies itself there and runs
// from it, so nobody but the system and administrators may be able to change what it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The access rights that change a folder or what it holds, or its access (winnt.h values).
inline constexpr uint32_t kFolderWriteRights = 0x00000002     // FILE_ADD_FILE / FILE_WRITE_DATA
                                               | 0x00000004   // FILE_ADD_SUBDIRECTORY / FILE_APPEND_DATA
                                               | 0x00000010   // FILE_WRITE_EA
                                               | 0x00000040   // FILE_DELETE_CHILD
                                               | 0x00000100   // FILE_WRITE_ATTRIBUTES
                                               | 0x00010000   // DELETE
                                               | 0x00040000   // WRITE_DAC
                                               | 0x00080000   // WRITE_OWNER
                                               | 0x10000000   // GENERIC_ALL
                                               | 0x40000000;  // GENERIC_WRITE

struct CAceFacts {
    bool bDeny;        // an access-denied entry; every other kind is taken as granting its mask
    bool bTrustedSid;  // the system, the administrators or the folder's trusted owner
    uint32_t mask;
};

// Whether the access list lets anyone else write; no access list at all grants everyone everything.
bool OthersMayWrite(bool bDaclPresent, const std::vector<CAceFacts>& aces);

// What was read back through a handle opened on the path itself (no link followed).
struct CFolderFacts {
    bool bDirectory;
    bool bReparsePoint;
    bool bOwnerTrusted;    // SYSTEM, Administrators, or the account the elevated launcher runs as
    bool bAccessApplied;   // the launcher's access list was set without error
    bool bOthersMayWrite;  // read back after setting it
};

// A folder is kept only when every fact holds; otherwise it is moved aside and made anew.
bool IsTrustworthyFolder(const CFolderFacts& facts);

// "<path>.<8 hex digits of random>": the name an untrusted folder is moved aside to, in its own
// parent, so that nothing of it is lost and it no longer stands in the install path.
std::wstring AsideName(std::wstring_view path, uint32_t random);
