// The check a downloaded program passes before it replaces the launcher or is started: a valid
// Authenticode signature by the pinned publisher, read through a handle that keeps writers out.
#pragma once

#include "framework/Handles.h"
#include "update/SignatureRules.h"

#include <optional>

// Read and delete access, shared for reading only: while it is open nobody else can write to the
// file, nor rename or delete it, so what was verified is what is moved or started.
COwnedFile OpenForVerification(const wchar_t* pszPath);

// The signer key of a file whose signature is valid (also when its root is not trusted here);
// nothing otherwise. pStatus receives the signature check's result.
std::optional<PublisherKey> SignerKeyOf(HANDLE hFile, const wchar_t* pszPath, uint32_t* pStatus = nullptr);

// The administrator's UpdatePublisherKey when set, otherwise the signer of the running launcher;
// nothing for an unsigned launcher without that setting.
std::optional<PublisherKey> PinnedPublisher();

PublisherCheck CheckPublisher(HANDLE hFile, const wchar_t* pszPath, const std::optional<PublisherKey>& pin);

// Shown when a download cannot be trusted; the first also before anything is fetched.
inline constexpr wchar_t kNoPublisherText[] =
    L"此登录器没有数字签名，也未设置可信的发布者，无法验证下载的程序，已取消下载。";
inline constexpr wchar_t kUntrustedDownloadText[] = L"下载的程序没有通过数字签名验证，已被拒绝。";
