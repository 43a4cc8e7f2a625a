/*
 * Runs the modal dialog in which the user sets the boss, switch and sound hotkeys, one edit field
 * each. OnInitDialog fills the fields from the profile and keeps each virtual key code beside its
 * text; PreTranslateMessage then turns key presses in a field into a new text and code. OnOK
 * refuses conflicting texts, writes those that yield a hotkey and broadcasts the change, while
 * cancelling writes nothing. The open dialog is held in g_pOpenSettingsDlg, through which a second
 * request finds it and CancelOpenSettingsDialog ends it.
 */
#include "mainwnd/SettingDlg.h"

#include "base/AppConstants.h"
#include "keys/Hotkeys.h"
#include "mainwnd/SettingDlgIds.h"
#include "protocol/HotkeyBroadcast.h"
#include "store/Profile.h"
#include "store/StorePaths.h"
#include "ui/ImageIds.h"
#include "ui/SkinImage.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinSlices.h"

#include <string>

namespace {

// The position here is the index into m_staticTexts, and DoDataExchange loops over the same six.
constexpr int kStaticIds[6] = {IDC_SETTING_BOSS_LABEL,     IDC_SETTING_BOSS_EXAMPLE, IDC_SETTING_SWITCH_LABEL,
                               IDC_SETTING_SWITCH_EXAMPLE, IDC_SETTING_SOUND_LABEL,  IDC_SETTING_SOUND_EXAMPLE};
constexpr COLORREF kGroupBack = RGB(231, 241, 247);

// Field texts are a few key names long; a longer text typed by other means is not ours to save.
std::wstring TextOf(HWND hEdit)
{
    wchar_t text[64]{};
    // The buffer holds at most 63 characters and the terminator. An empty field and a failed read
    // both give an empty string.
    const int n = ::GetWindowTextW(hEdit, text, 64);
    return std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0);
}

bool IsGroupBox(int nId) noexcept
{
    return nId == IDC_SETTING_BOSS_GROUP || nId == IDC_SETTING_SWITCH_GROUP || nId == IDC_SETTING_SOUND_GROUP;
}

}  // namespace

CSettingDlg::CSettingDlg(HWND hParent) noexcept : CDlgEx(IDD_SETTING, hParent) {}

CSettingDlg::~CSettingDlg()
{
    // Only the dialog that is registered may clear the pointer; another one's registration stays.
    if (g_pOpenSettingsDlg == this)
        g_pOpenSettingsDlg = nullptr;
}

void CSettingDlg::DoDataExchange()
{
    // The handles exist only once the dialog window does, so this runs from OnInitDialog and not
    // from the constructor.
    m_editBossKey = GetDlgItem(IDC_SETTING_BOSS_EDIT);
    m_editSwitchKey = GetDlgItem(IDC_SETTING_SWITCH_EDIT);
    m_editSoundKey = GetDlgItem(IDC_SETTING_SOUND_EDIT);
    for (int i = 0; i < 6; ++i)
        BindControl(kStaticIds[i], m_staticTexts[i]);
    BindControl(IDOK, m_btnOK);
    BindControl(IDCANCEL, m_btnCancel);
}

BOOL CSettingDlg::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    DoDataExchange();
    m_bResizable = FALSE;
    ApplyStandardDialogSkin(L"设置");
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);

    m_bmpButton.Reset(LoadSkinImage(hInst, IDB_PUSH_BUTTON));
    for (CBtnEx* pButton : {&m_btnOK, &m_btnCancel}) {
        if (pButton->GetSafeHwnd() && m_bmpButton)
            pButton->SetImage(m_bmpButton.Get(), TRUE);
    }

    struct {
        HWND hEdit;
        ProfileKey key;
        int* pCaptured;
    } const fields[] = {
        {m_editBossKey, ProfileKey::ShortKey, &m_nBossVk},
        {m_editSwitchKey, ProfileKey::AltWndKey, &m_nSwitchVk},
        {m_editSoundKey, ProfileKey::SndKey, &m_nSoundVk},
    };
    for (const auto& f : fields) {
        // Text and code come from the same definition. OnOK hands both to HotkeyFromText, so a
        // field the user never touches goes back with the code it was loaded with.
        const HotkeyDef def = ReadHotkey(f.key);
        *f.pCaptured = def.nVirtKey;
        ::SetWindowTextW(f.hEdit, FormatHotkey(def).c_str());
    }
    CentreOverOwner();
    return TRUE;
}

int* CSettingDlg::CapturedCodeOf(HWND hField, HotkeyField& field) noexcept
{
    // Null is turned away first: GetFocus can return it, and it would match an edit handle that is
    // itself null. On a null return, field is left as it was.
    if (!hField)
        return nullptr;
    if (hField == m_editBossKey) {
        field = HotkeyField::Boss;
        return &m_nBossVk;
    }
    if (hField == m_editSwitchKey) {
        field = HotkeyField::Switch;
        return &m_nSwitchVk;
    }
    if (hField == m_editSoundKey) {
        field = HotkeyField::Sound;
        return &m_nSoundVk;
    }
    return nullptr;
}

BOOL CSettingDlg::PreTranslateMessage(MSG* pMsg)
{
    // Alt alone and Alt with F10 come as system keys; other Alt combinations are left alone.
    const bool bKeyDown = pMsg->message == WM_KEYDOWN ||
                          (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == VK_F10 || pMsg->wParam == VK_MENU));
    if (!bKeyDown)
        return CDlgEx::PreTranslateMessage(pMsg);
    // Tested before the focus, so these two keys are swallowed on the buttons as well as in the
    // fields.
    if (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)
        return TRUE;  // the dialog closes through its buttons only
    HotkeyField field = HotkeyField::Boss;
    HWND hFocus = ::GetFocus();
    int* pCaptured = CapturedCodeOf(hFocus, field);
    // Outside the three fields keys keep their usual dialog meaning. Inside one, even Tab is
    // captured and does not move the focus.
    if (!pCaptured)
        return CDlgEx::PreTranslateMessage(pMsg);

    // CaptureKey receives the field's previous code and returns the one to keep, so the text and
    // the code change together.
    const HotkeyCapture capture = CaptureKey(field, static_cast<int>(pMsg->wParam), CurrentModifiers(), *pCaptured);
    *pCaptured = capture.nCapturedVk;
    ::SetWindowTextW(hFocus, capture.strText.c_str());
    // Setting the text puts the caret at the start. With a text of 8 characters the selection runs
    // from 8 to the end, so nothing is selected and the caret stands after the last character.
    const LPARAM nLength = static_cast<LPARAM>(capture.strText.size());
    ::SendMessageW(hFocus, EM_SETSEL, static_cast<WPARAM>(nLength), -1);
    ::SendMessageW(hFocus, EM_SCROLLCARET, 0, 0);
    // Reporting the key as handled keeps it from the edit control, which would otherwise add its
    // own character to the text just set.
    return TRUE;
}

void CSettingDlg::OnOK()
{
    const std::wstring boss = TextOf(m_editBossKey);
    const std::wstring switchKey = TextOf(m_editSwitchKey);
    const std::wstring sound = TextOf(m_editSoundKey);
    // Checked before anything is written: on a conflict the dialog stays open and the stored keys
    // are untouched.
    if (HotkeyTextsConflict(boss, switchKey, sound)) {
        SkinMessageBox(m_hWnd, L"热键冲突，请重新设置不同热键值", AppCaption, MB_OK);
        return;
    }
    PathText iniPath;
    if (LocalStatisticIniPath(iniPath)) {
        struct {
            const std::wstring& text;
            int nCaptured;
            ProfileKey key;
        } const fields[] = {
            {boss, m_nBossVk, ProfileKey::ShortKey},
            {switchKey, m_nSwitchVk, ProfileKey::AltWndKey},
            {sound, m_nSoundVk, ProfileKey::SndKey},
        };
        for (const auto& f : fields) {
            // A text that yields no hotkey is skipped and its stored value stays; the other fields
            // are still written.
            if (const std::optional<HotkeyDef> def = HotkeyFromText(f.text, f.nCaptured))
                WriteProfileValue(iniPath, f.key, HotkeyValueText(*def).c_str());
        }
    }
    // Must follow the writes, because a window that rereads its keys on this broadcast would
    // otherwise find the old values.
    BroadcastHotkeysChanged();
    EndDialog(IDOK);
}

void CSettingDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CSettingDlg::OnCtlColor(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The base goes first: its brush serves the other controls, and for a group box the colours
    // set below override what it left in the DC.
    const LRESULT result = CDlgEx::WindowProc(uMsg, wParam, lParam);
    HWND hCtrl = reinterpret_cast<HWND>(lParam);
    if (!IsGroupBox(::GetDlgCtrlID(hCtrl)))
        return result;
    HDC hDC = reinterpret_cast<HDC>(wParam);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, RGB(0, 0, 0));
    // The system paints with the brush after this call has returned, so a member owns it. It is
    // created once and reused for later messages.
    if (!m_brGroup)
        m_brGroup.Reset(::CreateSolidBrush(kGroupBack));
    return reinterpret_cast<LRESULT>(m_brGroup.Get());
}

LRESULT CSettingDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    // Both messages share one path, since OnCtlColor decides by control id and not by message.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return OnCtlColor(uMsg, wParam, lParam);
    default:
        return CDlgEx::WindowProc(uMsg, wParam, lParam);
    }
}

INT_PTR RunSettingsDialog(HWND hParent)
{
    // The tray menu still works while the dialog runs: the open one stays the one the boss key ends.
    if (CDialog* pOpen = g_pOpenSettingsDlg; pOpen && pOpen->GetSafeHwnd() && ::IsWindow(*pOpen)) {
        ::SetForegroundWindow(*pOpen);
        // Neither IDOK nor IDCANCEL: this call ran no dialog of its own.
        return 0;
    }
    CSettingDlg dlg(hParent);
    // Registered before DoModal, which returns only when the dialog has ended, and cleared
    // afterwards because dlg lives on this stack frame.
    g_pOpenSettingsDlg = &dlg;
    const INT_PTR nResult = dlg.DoModal();
    g_pOpenSettingsDlg = nullptr;
    return nResult;
}

void CancelOpenSettingsDialog() noexcept
{
    CDialog* pDlg = g_pOpenSettingsDlg;
    // Ending the dialog makes DoModal in RunSettingsDialog return IDCANCEL without saving, and the
    // pointer is cleared there. A dialog that is not visible is left alone.
    if (pDlg && pDlg->GetSafeHwnd() && ::IsWindow(*pDlg) && ::IsWindowVisible(*pDlg))
        pDlg->EndDialog(IDCANCEL);
}
