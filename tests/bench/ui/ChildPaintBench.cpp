// Benchmark: the cost of one child repaint (image button, label, progress bar) over the skin of a
// 1920 x 1080 window against the same over a 300 x 200 window, measured in the same run. A child
// repaint asks its parent for the skin behind it; the ratio shows whether that cost follows the
// child's size or the parent's. The whole-window composition is timed alongside for comparison.
//
// Run (after the windows build; the screen must hold 1920 x 1080):
//   d=$(tools/wine/start-xvfb.sh /tmp/bench-xvfb.pid)
//   DISPLAY=$d KAVRIN_WINEPREFIX=$PWD/build/windows/wineprefix
//       tools/wine/run-in-prefix.sh build/windows/tests/bench/ui/bench_skin_child.exe [rounds]
// (one command line), then stop that Xvfb and the prefix's wineserver.
#include "framework/Handles.h"
#include "ui/BtnEx.h"
#include "ui/ChildBackground.h"
#include "ui/DlgEx.h"
#include "ui/ImgProgress.h"
#include "ui/SkinImage.h"
#include "ui/StaticEx.h"

#include "BenchDialog.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <vector>

namespace {

HINSTANCE Module()
{
    return ::GetModuleHandleW(nullptr);
}

// The main window's skin, with a title, an icon and the three kinds of child.
class CBenchDlg : public CDlgEx {
public:
    CBenchDlg() : CDlgEx(IDD_BENCH_SKIN, nullptr) {}
    HWND CloseButton() const { return m_btnClose; }
    CStaticEx m_label;
    CImgProgress m_progress;

protected:
    BOOL OnInitDialog() override
    {
        CDlgEx::OnInitDialog();
        m_nCaptionHeight = 30;
        m_nBorder = 4;
        m_nBtnRight = 0;
        m_nBtnTop = 0;
        m_nBtnGap = 0;
        SetTitle(L"Morvane - Tessaly");
        m_icon.Reset(static_cast<HICON>(::LoadImageW(Module(), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0)));
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon.Get()));
        COwnedBitmap close(LoadSkinImage(Module(), IDB_CLOSE_BUTTON));
        COwnedBitmap min(LoadSkinImage(Module(), IDB_MIN_BUTTON));
        SetSkin(LoadSkinImage(Module(), IDB_MAIN_BACK), close.Get(), min.Get(), LoadSkinImage(Module(), IDB_MAX_BUTTON),
                LoadSkinImage(Module(), IDB_RESTORE_BUTTON), FALSE, kBackStretched);
        m_label.Create(m_hWnd, RECT{20, 60, 200, 80}, 1001, 0, L"登录其他账号");
        m_label.m_clrText = RGB(255, 255, 255);
        m_progress.Create(m_hWnd, RECT{10, 150, 400, 171}, 1002);
        m_progress.SetImages(LoadSkinImage(Module(), IDB_PROGRESS_TRACK), LoadSkinImage(Module(), IDB_PROGRESS_FILL));
        ::SendMessageW(m_progress, PBM_SETPOS, 40, 0);
        return TRUE;
    }

private:
    COwnedIcon m_icon;
};

double Now()
{
    static LARGE_INTEGER s_frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(s_frequency.QuadPart);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

struct Pair {
    double small;
    double large;
};

// Medians of the time of one call, in microseconds, over `rounds` batches that alternate between
// the two, so that drift of the machine weighs on both alike.
Pair MedianMicroseconds(int rounds, int perRound, const std::function<void()>& small,
                        const std::function<void()>& large)
{
    for (int i = 0; i < perRound / 4 + 1; ++i) {
        small();
        large();
    }
    auto batch = [perRound](const std::function<void()>& work) {
        const double start = Now();
        for (int i = 0; i < perRound; ++i)
            work();
        return (Now() - start) * 1e6 / perRound;
    };
    std::vector<double> tSmall, tLarge;
    for (int r = 0; r < rounds; ++r) {
        tSmall.push_back(batch(small));
        tLarge.push_back(batch(large));
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(tSmall), median(tLarge)};
}

// What a child does for its background: a buffer of its own size, filled by its parent.
void ProtocolOnly(HWND hChild, HDC hScreen)
{
    RECT rc{};
    ::GetWindowRect(hChild, &rc);
    COwnedMemoryDC dc(::CreateCompatibleDC(hScreen));
    COwnedBitmap bitmap(::CreateCompatibleBitmap(hScreen, rc.right - rc.left, rc.bottom - rc.top));
    CSelectObject select(dc.Get(), bitmap.Get());
    PaintParentBackground(hChild, dc.Get());
}

void RepaintChild(HWND hChild)
{
    ::RedrawWindow(hChild, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void ComposeWholeWindow(HWND hDlg, HDC hScreen)
{
    RECT rc{};
    ::GetWindowRect(hDlg, &rc);
    COwnedMemoryDC dc(::CreateCompatibleDC(hScreen));
    COwnedBitmap bitmap(::CreateCompatibleBitmap(hScreen, rc.right - rc.left, rc.bottom - rc.top));
    CSelectObject select(dc.Get(), bitmap.Get());
    ::SendMessageW(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rounds = argc > 1 ? std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : 21;
    const int perRound = 50;

    CBenchDlg large, small;
    if (!large.Create(nullptr) || !small.Create(nullptr)) {
        std::printf("cannot create the windows\n");
        return 1;
    }
    // Apart, so that neither covers the other's children.
    ::SetWindowPos(large, HWND_BOTTOM, 0, 0, 1920, 1080, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetWindowPos(small, HWND_TOP, 1500, 700, 300, 200, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Pump();

    struct Child {
        const char* name;
        HWND hLarge;
        HWND hSmall;
    } children[] = {
        {"image button (33 x 28)", large.CloseButton(), small.CloseButton()},
        {"label (180 x 20)", large.m_label, small.m_label},
        {"progress bar (390 x 21)", large.m_progress, small.m_progress},
    };

    CWindowDC screen(nullptr);
    auto row = [](const char* name, Pair t) {
        std::printf("  %-26s %12.1f %12.1f %8.2f\n", name, t.small, t.large, t.large / t.small);
    };
    std::printf("microseconds per call, median of %d rounds of %d\n", rounds, perRound);
    std::printf("  %-26s %12s %12s %8s\n", "", "in 300x200", "in 1920x1080", "ratio");

    std::printf("child repaint (RedrawWindow, painted on screen):\n");
    Pair sumRepaint{0, 0};
    for (const Child& c : children) {
        const Pair t = MedianMicroseconds(
            rounds, perRound, [&] { RepaintChild(c.hSmall); }, [&] { RepaintChild(c.hLarge); });
        sumRepaint.small += t.small;
        sumRepaint.large += t.large;
        row(c.name, t);
    }
    row("all three", sumRepaint);

    std::printf("skin behind the child (the parent's share of a repaint):\n");
    Pair sumSkin{0, 0};
    for (const Child& c : children) {
        const Pair t = MedianMicroseconds(
            rounds, perRound, [&] { ProtocolOnly(c.hSmall, screen.Get()); },
            [&] { ProtocolOnly(c.hLarge, screen.Get()); });
        sumSkin.small += t.small;
        sumSkin.large += t.large;
        row(c.name, t);
    }
    row("all three", sumSkin);

    std::printf("for comparison, the whole window's skin (a child's share before):\n");
    row("whole window", MedianMicroseconds(
                            rounds, perRound / 10, [&] { ComposeWholeWindow(small, screen.Get()); },
                            [&] { ComposeWholeWindow(large, screen.Get()); }));

    std::printf("child repaint ratio 1920x1080 / 300x200: %.2f; skin share ratio: %.2f (aim: below 1.5)\n",
                sumRepaint.large / sumRepaint.small, sumSkin.large / sumSkin.small);

    large.DestroyWindow();
    small.DestroyWindow();
    return 0;
}
