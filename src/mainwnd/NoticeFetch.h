// The notice's network part, on a worker thread: the record, and the picture when the record's
// layout shows one. A notice host that is slow or silent then holds only the worker, never the
// main window's thread, which lays the notice out when the worker's message arrives.
#pragma once

#include "framework/Handles.h"
#include "net/HttpSlots.h"
#include "mainwnd/NoticeRules.h"

#include <windows.h>

#include <optional>
#include <string>

struct CNoticeFetchInput {
    std::wstring strAddress;      // of the record
    std::wstring strPopInfo;      // the last accepted record, for the repetition filter
    std::wstring strPopEnable;    // and whether the user has closed or followed it
    std::wstring strToday;        // "yyyy-mm-dd": a record whose last day is before it is refused
    std::wstring strPictureFile;  // where the picture goes
};

struct CNoticeFetchResult {
    std::wstring strRecord;               // as accepted, for PopInfo
    std::optional<CNoticeRecord> notice;  // nothing when no notice is to be shown
    bool bPicture = false;                // the picture is in its file
};

class CNoticeFetch {
public:
    CNoticeFetch() noexcept = default;
    CNoticeFetch(const CNoticeFetch&) = delete;
    CNoticeFetch& operator=(const CNoticeFetch&) = delete;
    // A fetch still running is cancelled: the main window can close while the host stays silent.
    ~CNoticeFetch();

    // Posts nMessage (0, 0) to hNotify once the worker has ended. False when no worker started.
    bool Start(HWND hNotify, UINT nMessage, CNoticeFetchInput input);
    bool IsRunning() const noexcept;
    // After the message: the worker's result (it has ended or ends at once).
    CNoticeFetchResult Finish();

private:
    static DWORD WINAPI WorkerThread(void* pParam);
    void Work();
    bool FetchRecord();

    HWND m_hNotify = nullptr;
    UINT m_nMessage = 0;
    CNoticeFetchInput m_input;
    CNoticeFetchResult m_result;
    CHttpSlots m_slots;
    COwnedHandle m_hWorker;
};
