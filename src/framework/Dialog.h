// Dialogs from resource templates (window class "#32770"), modal with a loop of our own or
// modeless. EndDialog may come from any thread, and also before the modal loop has started.
#pragma once

#include "framework/Wnd.h"

#include <atomic>

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nTemplateId, HWND hOwner = nullptr) noexcept;
    ~CDialog() override;

    // Disables the owner while the dialog runs, and enables it again before the dialog goes.
    INT_PTR DoModal();
    // Whether a modal dialog of this thread runs over hOwner, a window of this thread.
    static bool HoldsOwner(HWND hOwner) noexcept;
    // Whoever else held hOwner disabled let go while such a dialog runs: the last of them to end
    // enables it, whether or not it was the one that disabled it.
    static void HandOwnerToModal(HWND hOwner) noexcept;
    // Modeless: the dialog lives until EndDialog or DestroyWindow.
    bool Create(HWND hOwner = nullptr);

    void EndDialog(INT_PTR nResult) noexcept;
    bool IsEnding() const noexcept { return m_bEnding.load(); }
    INT_PTR Result() const noexcept { return m_nResult.load(); }

    HWND GetOwner() const noexcept { return m_hOwner; }
    void SetOwner(HWND hOwner) noexcept { m_hOwner = hOwner; }
    HWND GetDlgItem(int nId) const noexcept { return ::GetDlgItem(m_hWnd, nId); }

    // Binds a control of the template to one of our control classes (runs its PreSubclassWindow).
    bool BindControl(int nId, CWnd& control);

protected:
    // In OnInitDialog: whether DoModal made the dialog (its loop shows it once idle).
    bool IsModal() const noexcept { return m_bModal; }
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool CreateFromTemplate(HWND hOwner);
    INT_PTR RunModalLoop();
    static INT_PTR CALLBACK StaticDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    UINT m_nTemplateId;
    HWND m_hOwner;
    bool m_bModal = false;
    std::atomic<bool> m_bEnding{false};
    std::atomic<INT_PTR> m_nResult{IDCANCEL};
};
