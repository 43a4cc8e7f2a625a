#include "update/StartUpdateCheck.h"

#include "update/Signature.h"
#include "update/UpdateCheck.h"

CStartUpdateCheck::~CStartUpdateCheck()
{
    CancelHttpWorker(m_hWorker, m_slots);
}

void CStartUpdateCheck::Start(LaunchMode mode)
{
    m_mode = mode;
    m_hWorker.Reset(::CreateThread(nullptr, 0, WorkerThread, this, 0, nullptr));
    if (!m_hWorker) {
        Work();
        Answered();
    }
}

DWORD WINAPI CStartUpdateCheck::WorkerThread(void* pParam)
{
    auto* pCheck = static_cast<CStartUpdateCheck*>(pParam);
    pCheck->Work();
    pCheck->Answered();
    return 0;
}

void CStartUpdateCheck::Work()
{
    m_bDue = CheckForUpdate(true, m_mode, m_szUpdateAddress, &m_slots) != 0;
    // Reading the launcher's own signers takes a while: only for an update that is due.
    m_bCanVerify = m_bDue && !PinnedPublishers().empty();
}

// Whichever of the answer and the request to be told comes second posts the message, so it is
// posted once. No registered wait: under Wine each costs two pool threads of about 1 MB each.
void CStartUpdateCheck::NotifyWhenAnswered(HWND hNotify, UINT nMessage)
{
    m_hNotify = hNotify;
    m_nMessage = nMessage;
    if (m_state.exchange(kToldWhere) == kAnswered)
        ::PostMessageW(hNotify, nMessage, 0, 0);
}

void CStartUpdateCheck::Answered()
{
    if (m_state.exchange(kAnswered) == kToldWhere)
        ::PostMessageW(m_hNotify, m_nMessage, 0, 0);
}

bool CStartUpdateCheck::IsAnswered(DWORD nWaitMs) const noexcept
{
    return !m_hWorker || ::WaitForSingleObject(m_hWorker.Get(), nWaitMs) == WAIT_OBJECT_0;
}
