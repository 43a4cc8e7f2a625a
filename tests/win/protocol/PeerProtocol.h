// What the message tests and their peer program agree on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

inline constexpr wchar_t kPeerClass[] = L"KavrinMessagesPeer";

// Thread messages to the "windows" role.
inline constexpr UINT kReport = WM_APP;          // print the windows that got UM_HOTKEYSCHANGED
inline constexpr UINT kAddMatches = WM_APP + 1;  // wParam: how many more main windows to make

// Results of the "receiver" role's WM_COPYDATA (0 stays "not delivered").
inline constexpr LRESULT kCopyDataNew = 1;
inline constexpr LRESULT kCopyDataKnown = 2;
inline constexpr LRESULT kCopyDataRejected = 3;

// Long enough for a slow machine, short of ctest's own limit.
inline constexpr DWORD kPeerTimeoutMs = 30000;

inline std::string ToUtf8(const std::wstring& text)
{
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

inline std::wstring JoinFields(const std::vector<std::wstring>& fields)
{
    std::wstring text;
    for (const std::wstring& field : fields)
        text += (text.empty() ? L"" : L"\n") + field;
    return text;
}

inline std::vector<std::wstring> SplitFields(const std::wstring& text)
{
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    fields.push_back(text.substr(start));
    return fields;
}

// Handles this thread's messages (sent ones included) until h is signalled; false on time-out.
inline bool PumpUntilSignalled(HANDLE h, DWORD timeoutMs)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return false;
        const DWORD r =
            ::MsgWaitForMultipleObjectsEx(1, &h, static_cast<DWORD>(deadline - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (r == WAIT_OBJECT_0)
            return true;
        if (r != WAIT_OBJECT_0 + 1)
            return false;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
}
