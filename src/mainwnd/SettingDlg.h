// The settings dialog: the three hotkeys, each taken by pressing the key combination in its field,
// saved to Statistic.ini beside the executable, and every running launcher told to reload them.
#pragma once

#include "keys/HotkeyRules.h"
#include "ui/BtnEx.h"
#include "ui/DlgEx.h"
#include "ui/StaticEx.h"

class CSettingDlg : public CDlgEx {
public:
    explicit CSettingDlg(HWND hParent) noexcept;
    ~CSettingDlg() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    HWND m_editBossKey = nullptr;
    HWND m_editSwitchKey = nullptr;
    HWND m_editSoundKey = nullptr;
    CStaticEx m_staticTexts[6];
    CBtnEx m_btnOK;
    CBtnEx m_btnCancel;
    int m_nBossVk = 0;
    int m_nSwitchVk = 0;
    int m_nSoundVk = 0;

private:
    void DoDataExchange();
    // The field that has the focus, with its captured code; null when no field has it.
    int* CapturedCodeOf(HWND hField, HotkeyField& field) noexcept;
    LRESULT OnCtlColor(UINT uMsg, WPARAM wParam, LPARAM lParam);

    COwnedBitmap m_bmpButton;  // the buttons copy their frames
    COwnedBrush m_brGroup;
};

// The dialog while it runs from a menu, so the boss key can cancel it; null otherwise. Kept with
// the main window (QuillonDlg.cpp), whose boss key reads it.
extern CDialog* g_pOpenSettingsDlg;

// Runs the dialog modally over hParent (the main window) with g_pOpenSettingsDlg set. While one
// runs already, brings it forward instead and returns 0.
INT_PTR RunSettingsDialog(HWND hParent);
// The boss key's part: ends the running dialog with IDCANCEL when its window is visible.
void CancelOpenSettingsDialog() noexcept;
