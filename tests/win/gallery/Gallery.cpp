// The toolkit gallery: opens every kind of skinned window with the controls in each of their states,
// so that a person (and a screenshot) can look at the toolkit. "--exit-after SECONDS" ends it by
// itself; closing the main-style window ends it too.
#include "GalleryWindows.h"

#include "framework/App.h"
#include "ui/SkinImage.h"
#include "ui/SkinMessageBox.h"

#include <commctrl.h>
#include <cwchar>

namespace {

// Runs parallel to kStateNames: the same index gives a state and its label, so both must keep the
// same order and length.
const EShownState kStates[] = {EShownState::Normal, EShownState::Hover, EShownState::Pressed, EShownState::Disabled};
const wchar_t* const kStateNames[] = {L"常态", L"悬停", L"按下", L"禁用"};
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// Passed to the gallery window as the callback that fills it with controls; the other Build
// functions serve the same way.
void BuildMainStyle(CGalleryWindow& w)
{
    w.AddLabel(RECT{16, 40, 500, 60}, L"主窗口：标题栏按钮（最小化、最大化、关闭），可拖动边框改变大小", kWhite);
    // Every button strip in its four states: close, maximise, minimise, restore, hide, sound off,
    // sound on, and the "系统" menu button with its label.
    const UINT strips[] = {IDB_CLOSE_BUTTON, IDB_MAX_BUTTON,   IDB_MIN_BUTTON,   IDB_RESTORE_BUTTON,
                           IDB_HIDE_BUTTON,  IDB_MUTED_BUTTON, IDB_SOUND_BUTTON, IDB_SYSTEM_BUTTON};
    const int y = 72;
    // Rows are 34 apart, so the tops are 72, 106, 140 and 174. Columns are 46 apart from x = 64,
    // which puts the last one, the only one with a text, at 386.
    for (int row = 0; row < 4; ++row) {
        int top = y + row * 34;
        w.AddLabel(RECT{16, top + 6, 60, top + 24}, kStateNames[row], kWhite);
        for (int col = 0; col < 8; ++col)
            w.AddButton(strips[col], 64 + col * 46, top, kStates[row], col == 7 ? L"系统" : L"", kWhite);
    }
    // Without SS_NOTIFY a static control lets the mouse through to its parent, so a link needs it
    // to be hovered and clicked.
    CStaticEx& link = w.AddLabel(RECT{64, y + 146, 240, y + 166}, L"登录其他账号", kWhite, SS_NOTIFY);
    link.m_bLink = TRUE;
    link.m_bUnderline = TRUE;
    // The temporary owner deletes the bitmap at the end of this statement, so the handle given to
    // SetIcon is only lent.
    link.SetIcon(COwnedBitmap(LoadSkinImage(::GetModuleHandleW(nullptr), IDB_PADLOCK)).Get());
}

void BuildStandardDialog(CGalleryWindow& w)
{
    // The running top of the current section: 44 for the buttons, 108 for the labels and 228 for
    // the progress bars.
    int y = 44;
    w.AddLabel(RECT{16, y, 400, y + 18}, L"文字按钮：常态、悬停、按下、禁用；右边一个拉伸的按钮", kBlack);
    for (int i = 0; i < 4; ++i)
        w.AddButton(IDB_PUSH_BUTTON, 16 + i * 66, y + 24, kStates[i], L"确定");
    // The explicit size of 110 by 28 is what stretches this button. The reference is kept for its
    // control number, needed below.
    CBtnEx& ask = w.AddButton(IDB_PUSH_BUTTON, 290, y + 24, EShownState::Normal, L"弹出消息框", kBlack, SIZE{110, 28});

    y += 64;
    w.AddLabel(RECT{16, y, 196, y + 16},
               L"这是一段较长的说明文字，会在标签的宽度处逐字换行，标签向下增长以显示全部内容。Kavrin launcher wraps "
               L"inside words.",
               kBlack);
    CStaticEx& result = w.AddLabel(RECT{216, y, 470, y + 18}, L"点击“弹出消息框”试一试", kBlack);
    ::EnableWindow(w.AddLabel(RECT{216, y + 26, 470, y + 44}, L"禁用的标签显示为灰色", kBlack), FALSE);
    CStaticEx& link = w.AddLabel(RECT{216, y + 52, 470, y + 70}, L"详细>>（悬停颜色）", RGB(30, 39, 46), SS_NOTIFY);
    link.m_bLink = TRUE;
    link.m_clrHover = RGB(22, 122, 235);
    link.m_bHoverColor = TRUE;
    // Set by hand, so the hover colour shows without a mouse over the label.
    link.m_bHover = TRUE;
    w.AddLabel(RECT{216, y + 78, 470, y + 96}, L"右对齐的标签", kBlack, SS_RIGHT);

    y += 120;
    // Both ends of the range, the middle, and 1 percent, where the filled part is at its thinnest.
    const int positions[] = {0, 1, 50, 100};
    for (int i = 0; i < 4; ++i) {
        wchar_t text[16];
        std::swprintf(text, 16, L"%d%%", positions[i]);
        w.AddLabel(RECT{16, y + i * 30, 60, y + i * 30 + 20}, text, kBlack);
        w.AddProgress(64, y + i * 30, positions[i]);
    }

    // The number is read from the live control, so the button's window has to exist by the time
    // this function runs.
    UINT nAsk = static_cast<UINT>(::GetDlgCtrlID(ask));
    CGalleryWindow* pWindow = &w;
    // Runs long after this function has returned, so the window and the number are captured by
    // value. The label behind result is only referred to and must live as long as the handler.
    w.m_onCommand = [pWindow, nAsk, &result](UINT nId) {
        if (nId != nAsk)
            return;
        // Waits for the answer; an answer of 6, for example, puts "消息框返回 6" into the label.
        int n = SkinMessageBox(*pWindow, L"这是皮肤消息框。\n请选择“是”或“否”，关闭按钮返回 2。", L"Morvane - Tessaly",
                               MB_YESNO);
        wchar_t text[32];
        std::swprintf(text, 32, L"消息框返回 %d", n);
        result.SetText(text);
    };
}

// Fills both the long and the short notice, so the same layout can be compared on two backgrounds.
void BuildNotice(CGalleryWindow& w)
{
    CStaticEx& title = w.AddLabel(RECT{14, 40, 236, 60}, L"系统公告", RGB(30, 39, 46));
    title.m_nFontWeight = FW_BOLD;
    w.AddLabel(RECT{14, 66, 236, 80}, L"新服务器今晚八点开放，欢迎各位玩家前来体验，祝您游戏愉快！", RGB(30, 39, 46));
    CStaticEx& more = w.AddLabel(RECT{180, 130, 240, 148}, L"详细>>", RGB(30, 39, 46), SS_NOTIFY);
    more.m_bLink = TRUE;
    more.m_clrHover = RGB(22, 122, 235);
    // The hover colour is enabled but the hover state is not set, so the link shows its normal
    // colour until the mouse comes.
    more.m_bHoverColor = TRUE;
}

void BuildFramedNotice(CGalleryWindow& w)
{
    w.AddLabel(RECT{12, 40, 148, 56}, L"活动通知：周末双倍经验，全天开放。", RGB(30, 39, 46));
}

void BuildAddAccount(CGalleryWindow& w)
{
    w.AddLabel(RECT{20, 50, 264, 68}, L"选择新账号的打开方式：", kBlack);
    w.AddButton(IDB_PUSH_BUTTON, 60, 100, EShownState::Normal, L"新标签");
    w.AddButton(IDB_PUSH_BUTTON, 160, 100, EShownState::Hover, L"新窗口");
}

// A message box left open next to the others (its buttons still end it).
void OpenMessageBox(std::vector<std::unique_ptr<CMessageBox>>& boxes, UINT uType, LPCWSTR lpText, int x, int y)
{
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    // Each box is allocated on its own, so its address stays the same when the vector grows; its
    // window is tied to that object. The reference leads to the box and not to the vector's
    // element.
    auto& box = *boxes.emplace_back(std::make_unique<CMessageBox>(nullptr));
    // The push button picture is loaded twice, so each of the two places gets a bitmap handle of
    // its own.
    box.SetContent(uType, L"Morvane - Tessaly", lpText, LoadSkinImage(hInst, IDB_DIALOG_BACK),
                   LoadSkinImage(hInst, IDB_CLOSE_BUTTON), LoadSkinImage(hInst, IDB_PUSH_BUTTON),
                   LoadSkinImage(hInst, IDB_PUSH_BUTTON));
    // Modeless: this returns at once and the application's loop serves the box. A box that could
    // not be created is left out, and the gallery goes on.
    if (box.Create(nullptr)) {
        ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(box, SW_SHOWNOACTIVATE);
    }
}

void CALLBACK QuitTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ::PostQuitMessage(0);
}

}  // namespace

// The windows and boxes are locals of this function, so they live until the message loop at the
// end returns.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    // The common control classes have to be registered before a window creates controls of those
    // classes.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    CWinApp app;

    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    // Stopping at i + 1 < argc means that the option always has a value after it; as the last
    // argument it is ignored. "--exit-after 5" sets a timer of 5000 ms. The timer has no window,
    // so it fires through this thread's message loop.
    for (int i = 1; argv && i + 1 < argc; ++i)
        if (std::wcscmp(argv[i], L"--exit-after") == 0)
            ::SetTimer(nullptr, 0, static_cast<UINT>(std::wcstoul(argv[i + 1], nullptr, 10) * 1000), QuitTimer);
    ::LocalFree(argv);

    // Fields not set here or in the skins below keep the defaults of CGallerySkin.
    CGallerySkin mainSkin;
    mainSkin.bResizable = TRUE;
    mainSkin.nBack = IDB_MAIN_BACK;
    mainSkin.nClose = IDB_CLOSE_BUTTON;
    mainSkin.nMin = IDB_MIN_BUTTON;
    mainSkin.nMax = IDB_MAX_BUTTON;
    mainSkin.nRestore = IDB_RESTORE_BUTTON;
    mainSkin.pszTitle = L"Morvane - Tessaly";
    mainSkin.size = SIZE{520, 300};
    CGalleryWindow mainStyle(POINT{20, 20}, mainSkin, BuildMainStyle);
    // Set for this window alone, so closing one of the others leaves the gallery running.
    mainStyle.m_bQuitOnClose = true;

    CGallerySkin dialogSkin;
    dialogSkin.nBack = IDB_DIALOG_BACK;
    dialogSkin.nClose = IDB_CLOSE_BUTTON;
    dialogSkin.pszTitle = L"标准对话框 - 控件状态";
    dialogSkin.size = SIZE{480, 390};
    CGalleryWindow dialog(POINT{560, 20}, dialogSkin, BuildStandardDialog);

    CGallerySkin noticeSkin;
    noticeSkin.nCaptionHeight = 0;
    noticeSkin.nBorder = 3;
    noticeSkin.nBtnRight = 3;
    noticeSkin.nBtnTop = 3;
    noticeSkin.nBack = IDB_NOTICE_PICTURE;
    noticeSkin.nClose = IDB_NOTICE_CLOSE;
    noticeSkin.bSizeToBack = TRUE;
    noticeSkin.nBackMode = 0;
    CGalleryWindow notice(POINT{1060, 20}, noticeSkin, BuildNotice);
    // Copied once noticeSkin is complete, so only the differences are written out. A later change
    // to noticeSkin also reaches this skin and framedSkin.
    CGallerySkin shortSkin = noticeSkin;
    shortSkin.nBack = IDB_NOTICE_TEXT;
    shortSkin.closeState = EShownState::Hover;
    CGalleryWindow shortNotice(POINT{1060, 230}, shortSkin, BuildNotice);

    CGallerySkin framedSkin = noticeSkin;
    framedSkin.nBorder = 0;
    framedSkin.nBtnRight = 0;
    framedSkin.nBtnTop = 1;
    framedSkin.nBack = IDB_FRAMED_NOTICE;
    framedSkin.nClose = IDB_FRAMED_NOTICE_CLOSE;
    framedSkin.bColourKeyed = true;
    CGalleryWindow framed(POINT{1330, 20}, framedSkin, BuildFramedNotice);

    CGallerySkin addSkin;
    addSkin.nBorder = 3;
    addSkin.nBtnRight = 5;
    addSkin.nBtnTop = 1;
    addSkin.nBack = IDB_ADD_ACCOUNT_BACK;
    addSkin.bSizeToBack = TRUE;
    addSkin.nBackMode = 0;
    addSkin.pszTitle = L"添加账号";
    CGalleryWindow addAccount(POINT{1520, 20}, addSkin, BuildAddAccount);

    // A window that could not be created is skipped. The others are shown without being activated,
    // so they do not take the focus from one another.
    for (CGalleryWindow* w : {&mainStyle, &dialog, &notice, &shortNotice, &framed, &addAccount})
        if (w->Create(nullptr))
            ::ShowWindow(*w, SW_SHOWNOACTIVATE);
    app.m_pMainWnd = &mainStyle;
    CPictureWindow loginArt(POINT{20, 650}, IDB_LOGIN_ART, 70);
    // This window is created by its constructor, so success shows only in the handle.
    if (loginArt.GetSafeHwnd())
        ::ShowWindow(loginArt, SW_SHOWNOACTIVATE);

    // Must outlive the message loop, since it owns the open boxes. Declared after the windows, it
    // is destroyed before them.
    std::vector<std::unique_ptr<CMessageBox>> boxes;
    OpenMessageBox(boxes, MB_YESNO, L"确定要退出登录器吗？", 20, 450);
    OpenMessageBox(boxes, MB_OKCANCEL, L"发现新版本 3.0.0.2，是否立即更新？", 260, 450);
    OpenMessageBox(boxes, MB_OK, L"缓存清理完成。\n共删除了 128 个文件，\n释放 36 MB 空间。", 600, 450);
    // An empty text shows how the box looks with nothing to size itself by.
    OpenMessageBox(boxes, MB_OK, L"", 880, 450);
    // With the icon flag the type is 0x24 instead of 0x04; the text says that such a box has only
    // one button.
    OpenMessageBox(boxes, MB_YESNO | MB_ICONQUESTION, L"带图标标志的 MB_YESNO 只有一个按钮。", 1100, 450);

    return app.Run();
}
