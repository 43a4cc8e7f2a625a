// The add-account chooser under the main window's link "登录其他账号": a further account plays in a
// new tab of this window ("是") or in a new main window ("否"). The answer goes to the parent as
// UM_NEWGAME; the chooser hides itself once answered or no longer active.
#pragma once

#include "framework/Handles.h"
#include "ui/BtnEx.h"
#include "ui/DlgEx.h"
#include "ui/StaticEx.h"

class CAddAccDlg : public CDlgEx {
public:
    CAddAccDlg() noexcept;
    ~CAddAccDlg() override;

    // Creates the window on first use with hParent (the main window) as parent, places it under
    // the link hLink with their right edges aligned, and shows it.
    bool ShowUnder(HWND hParent, HWND hLink);
    // Hides it when its window exists (the boss key's part).
    void Hide() noexcept;

protected:
    BOOL OnInitDialog() override;
    // The buttons carry the dialog's OK and cancel ids, so Enter and Esc answer too.
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    CStaticEx m_stcQuestion;
    CBtnEx m_btnYes;
    CBtnEx m_btnNo;

private:
    void DoDataExchange();
    void Answer(WPARAM wNewTab);

    COwnedBitmap m_bmpButton;
};
