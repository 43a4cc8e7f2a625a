/*
 * Downloads one notice at a time on a worker thread. Start stores the input and creates the
 * thread, Work fills m_result, and Finish waits for the thread and moves the result out. No lock
 * guards m_input or m_result, so the owner has to leave them alone from Start until Finish.
 */
#include "mainwnd/NoticeFetch.h"

#include "net/HttpGet.h"

#include <utility>

CNoticeFetch::~CNoticeFetch()
{
    CancelHttpWorker(m_hWorker, m_slots);
}

bool CNoticeFetch::Start(HWND hNotify, UINT nMessage, CNoticeFetchInput input)
{
    // The handle stays set after the thread has ended, so a new Start is refused until Finish has
    // closed it.
    if (m_hWorker)
        return false;
    m_hNotify = hNotify;
    m_nMessage = nMessage;
    m_input = std::move(input);
    // Input, result and slots are prepared before CreateThread, as the worker may use them at
    // once.
    m_result = {};
    m_slots.Rearm();
    m_hWorker.Reset(::CreateThread(nullptr, 0, WorkerThread, this, 0, nullptr));
    return static_cast<bool>(m_hWorker);
}

bool CNoticeFetch::IsRunning() const noexcept
{
    return m_hWorker && ::WaitForSingleObject(m_hWorker.Get(), 0) == WAIT_TIMEOUT;
}

CNoticeFetchResult CNoticeFetch::Finish()
{
    if (m_hWorker) {
        // The worker posts its message as its last act, so this wait is short.
        ::WaitForSingleObject(m_hWorker.Get(), INFINITE);
        m_hWorker.Reset();
    }
    return std::exchange(m_result, {});
}

DWORD WINAPI CNoticeFetch::WorkerThread(void* pParam)
{
    auto* pFetch = static_cast<CNoticeFetch*>(pParam);
    pFetch->Work();
    ::PostMessageW(pFetch->m_hNotify, pFetch->m_nMessage, 0, 0);
    return 0;
}

bool CNoticeFetch::FetchRecord()
{
    wchar_t buffer[kMemorySinkChars] = {};
    CHttpRequest request(HttpCaller::NoticeText, m_input.strAddress.c_str());
    request.m_pszMemory = buffer;
    request.m_pSlots = &m_slots;
    if (!HttpGet(request))
        return false;
    m_result.strRecord = buffer;
    return true;
}

void CNoticeFetch::Work()
{
    if (!FetchRecord() || !AcceptNoticeRecord(m_result.strRecord, m_input.strPopInfo, m_input.strPopEnable))
        return;
    std::optional<CNoticeRecord> notice = SplitNotice(m_result.strRecord);
    // Positive means the last day is past: "2024-05-01" against today's "2024-05-02" gives 1,
    // while the last day itself gives 0 and passes.
    if (!notice || CompareDates(notice->strLastDay, m_input.strToday) > 0)
        return;
    if (ChooseNoticeLayout(notice->strPicture, notice->strText) != NoticeLayout::TextOnly) {
        CHttpRequest request(HttpCaller::NoticePicture, notice->strPicture.c_str());
        request.m_pszFilePath = m_input.strPictureFile.c_str();
        request.m_pSlots = &m_slots;
        m_result.bPicture = HttpGet(request);
    }
    // A failed picture download still yields a notice, with bPicture false.
    m_result.notice = std::move(notice);
}
