// The check a downloaded program passes before it replaces the launcher or is started: a valid
// Authenticode signature by the pinned publisher, read through a handle that keeps writers out.
#pragma once

#include "framework/Handles.h"
#include "update/SignatureRules.h"

#include <vector>

// Read and delete access, shared for reading only: while it is open nobody else can write to the
// file, nor rename or delete it, so what was verified is what is moved or started.
COwnedFile OpenForVerification(const wchar_t* pszPath);

// What a file's signatures say: the status of WinVerifyTrust on its own signature, and the key
// of every signer whose signature verifies (its own first when valid, also when its root is not
// trusted here; then each nested one that verifies).
struct CSigners {
    uint32_t nStatus = 0;
    std::vector<PublisherKey> keys;
    bool bTightTable = false;
};
CSigners SignersOf(HANDLE hFile, const wchar_t* pszPath);

// Every signer of the running launcher and the administrator's UpdatePublisherKey when set: so a
// release signed with the old key and the new one nested lets the next be signed by either.
// Empty for an unsigned launcher without that setting.
PublisherPins PinnedPublishers();

PublisherCheck CheckPublisher(HANDLE hFile, const wchar_t* pszPath, const PublisherPins& pins);

// Shown when a download cannot be trusted; the first also before anything is fetched.
inline constexpr wchar_t kNoPublisherText[] =
    L"此登录器没有数字签名，也未设置可信的发布者，无法验证下载的程序，已取消下载。";
inline constexpr wchar_t kUntrustedDownloadText[] = L"下载的程序没有通过数字签名验证，已被拒绝。";
