#include "mainwnd/ChildWatch.h"

#include <algorithm>

CChildWatch::~CChildWatch()
{
    // Each wait is unregistered before its child's memory goes.
    m_children.clear();
}

void CChildWatch::Watch(HWND hOwner, COwnedHandle process)
{
    if (!process)
        return;
    auto child = std::make_unique<Child>();
    child->hOwner = hOwner;
    child->pid = ::GetProcessId(process.Get());
    child->process = std::move(process);
    ::RegisterWaitForSingleObject(child->wait.Put(), child->process.Get(), OnEnded, child.get(), INFINITE,
                                  WT_EXECUTEONLYONCE);
    m_children.push_back(std::move(child));
}

void CALLBACK CChildWatch::OnEnded(void* pContext, BOOLEAN)
{
    const auto* pChild = static_cast<const Child*>(pContext);
    ::PostMessageW(pChild->hOwner, UM_CHILDENDED, pChild->pid, 0);
}

bool CChildWatch::Has(DWORD pid) const noexcept
{
    return pid != 0 &&
           std::any_of(m_children.begin(), m_children.end(), [&](const auto& child) { return child->pid == pid; });
}

HANDLE CChildWatch::Newest() const noexcept
{
    return m_children.empty() ? nullptr : m_children.back()->process.Get();
}

void CChildWatch::Erase(DWORD pid)
{
    std::erase_if(m_children, [&](const auto& child) { return child->pid == pid; });
}

void CChildWatch::Release(DWORD pid)
{
    Erase(pid);
}

bool CChildWatch::ForgetEnded(DWORD pid)
{
    const auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& child) { return child->pid == pid; });
    if (it == m_children.end() || ::WaitForSingleObject((*it)->process.Get(), 0) != WAIT_OBJECT_0)
        return false;
    m_children.erase(it);
    return true;
}

void CChildWatch::TerminateAll(UINT nExitCode)
{
    for (const auto& child : m_children)
        ::TerminateProcess(child->process.Get(), nExitCode);
    m_children.clear();
}
