#include "update/StartUpdateCheck.h"

#include "update/Signature.h"
#include "update/UpdateCheck.h"

CStartUpdateCheck::~CStartUpdateCheck()
{
    m_wait.Reset();
    CancelHttpWorker(m_hWorker, m_slots);
}

void CStartUpdateCheck::Start(LaunchMode mode)
{
    m_mode = mode;
    m_hWorker.Reset(::CreateThread(nullptr, 0, WorkerThread, this, 0, nullptr));
    if (!m_hWorker)
        Work();
}

DWORD WINAPI CStartUpdateCheck::WorkerThread(void* pParam)
{
    static_cast<CStartUpdateCheck*>(pParam)->Work();
    return 0;
}

void CStartUpdateCheck::Work()
{
    m_bDue = CheckForUpdate(true, m_mode, m_szUpdateAddress, &m_slots) != 0;
    // Reading the launcher's own signers takes a while: only for an update that is due.
    m_bCanVerify = m_bDue && !PinnedPublishers().empty();
}

void CStartUpdateCheck::NotifyWhenAnswered(HWND hNotify, UINT nMessage)
{
    m_hNotify = hNotify;
    m_nMessage = nMessage;
    // The worker's handle is signalled when it ends, so a wait on it also tells of an answer that
    // came before this call; without a worker or a wait the answer is in already.
    if (!m_hWorker ||
        !::RegisterWaitForSingleObject(m_wait.Put(), m_hWorker.Get(), OnAnswered, this, INFINITE, WT_EXECUTEONLYONCE))
        ::PostMessageW(hNotify, nMessage, 0, 0);
}

void CALLBACK CStartUpdateCheck::OnAnswered(void* pContext, BOOLEAN)
{
    const auto* pCheck = static_cast<const CStartUpdateCheck*>(pContext);
    ::PostMessageW(pCheck->m_hNotify, pCheck->m_nMessage, 0, 0);
}

bool CStartUpdateCheck::IsAnswered(DWORD nWaitMs) const noexcept
{
    return !m_hWorker || ::WaitForSingleObject(m_hWorker.Get(), nWaitMs) == WAIT_OBJECT_0;
}
