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
    return pid != 0 && std::any_of(m_children.begin(), m_children.end(),
                                   [&](const auto& child) { return child->pid == pid && !child->bAttached; });
}

int CChildWatch::Count() const noexcept
{
    return static_cast<int>(
        std::count_if(m_children.begin(), m_children.end(), [](const auto& child) { return !child->bAttached; }));
}

HANDLE CChildWatch::Newest() const noexcept
{
    const auto it =
        std::find_if(m_children.rbegin(), m_children.rend(), [](const auto& child) { return !child->bAttached; });
    return it == m_children.rend() ? nullptr : (*it)->process.Get();
}

void CChildWatch::Release(DWORD pid)
{
    for (const auto& child : m_children)
        if (child->pid == pid)
            child->bAttached = true;
}

CChildWatch::Ended CChildWatch::ForgetEnded(DWORD pid)
{
    const auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& child) { return child->pid == pid; });
    if (it == m_children.end() || ::WaitForSingleObject((*it)->process.Get(), 0) != WAIT_OBJECT_0)
        return Ended::No;
    const Ended ended = (*it)->bAttached ? Ended::Attached : Ended::InLogin;
    m_children.erase(it);
    return ended;
}

void CChildWatch::TerminateAll(UINT nExitCode)
{
    // Attached ones end with their windows, which are asked to close.
    for (const auto& child : m_children)
        if (!child->bAttached)
            ::TerminateProcess(child->process.Get(), nExitCode);
    m_children.clear();
}
