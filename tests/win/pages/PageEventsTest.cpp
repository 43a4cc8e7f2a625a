// The page events of the page dialog base on the real control's host, fed as the document would
// feed them (this machine makes no documents): image-button frames and presses, dragging by the
// background, the cancelled default actions, and no element kept once a press is over.
#include "FakeHtml.h"

#include "webhost/BrowserHostTestAccess.h"
#include "pages/DHtmDlgEx.h"
#include "pages/DHtmDlgExTestAccess.h"
#include "pages/HtmlPageIds.h"
#include "framework/ComOwners.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CEventPageDlg : public CDHtmDlgEx {
public:
    CEventPageDlg() : CDHtmDlgEx(IDD_HTML_PAGE, 0, nullptr) {}
    std::vector<UINT> m_drags;

protected:
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded, not run: the system's move loop would wait for a real mouse.
        if ((uMsg == WM_NCLBUTTONDOWN || uMsg == WM_NCLBUTTONUP || uMsg == WM_NCMOUSEMOVE) && wParam == HTCAPTION) {
            m_drags.push_back(uMsg);
            return 0;
        }
        return CDHtmDlgEx::WindowProc(uMsg, wParam, lParam);
    }
};

struct CFired {
    HRESULT hr;
    bool bResultFalse;  // the sink's result said "cancel the default action"
    int nReturnSet;     // event.returnValue writes
};

class PageEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_ole.Initialized());
        ASSERT_TRUE(m_dlg.Create(nullptr));
        ::ShowWindow(m_dlg, SW_SHOW);
        CComPtr<IUnknown> sink(CBrowserHostTestAccess::AddRefPageSink(m_dlg.Browser()));
        ASSERT_TRUE(sink);
        ASSERT_EQ(sink.QueryInterface(m_sink), S_OK);
    }
    void TearDown() override
    {
        if (::GetCapture() == m_dlg.GetSafeHwnd())
            ::ReleaseCapture();
    }

    CFired Fire(long nDispId, IUnknown* pElement)
    {
        int nReturnSet = 0;
        VARIANT_BOOL returnValue = VARIANT_TRUE;
        CComPtr<IDispatch> event(FakeEventCreate(pElement, &nReturnSet, &returnValue));
        VARIANT arg;
        ::VariantInit(&arg);
        V_VT(&arg) = VT_DISPATCH;
        V_DISPATCH(&arg) = event.Get();
        DISPPARAMS params{&arg, nullptr, 1, 0};
        COwnedVariant result;
        CFired fired{};
        fired.hr = m_sink->Invoke(nDispId, IID_NULL, 0, DISPATCH_METHOD, &params, result.Put(), nullptr, nullptr);
        fired.bResultFalse = V_VT(&result.Get()) == VT_BOOL && V_BOOL(&result.Get()) == VARIANT_FALSE;
        fired.nReturnSet = nReturnSet;
        if (nReturnSet) {
            EXPECT_EQ(returnValue, VARIANT_FALSE);
        }
        return fired;
    }

    COleScope m_ole;
    CEventPageDlg m_dlg;
    CComPtr<IDispatch> m_sink;
};

CFakeElementState Button(int bDisabled = 0)
{
    CFakeElementState s{};
    s.pszClassName = L"button";
    s.pszTagName = L"A";
    s.nLeft = 10;
    s.nTop = 20;
    s.nWidth = 57;
    s.nHeight = 23;
    s.bDisabled = bDisabled;
    return s;
}

TEST_F(PageEvents, HoverAndNormalFramesOfAnImageButton)
{
    CFakeElementState state = Button();
    CComPtr<IUnknown> element(FakeElementCreate(&state));
    CFired over = Fire(kEventMouseOver, element.Get());
    EXPECT_EQ(over.hr, S_OK);
    EXPECT_TRUE(over.bResultFalse);
    EXPECT_EQ(over.nReturnSet, 1);
    EXPECT_EQ(state.nFramesSet, 1);
    EXPECT_EQ(state.vtFrame, VT_I4);
    EXPECT_EQ(state.nFrameOffset, -57);
    Fire(kEventMouseOut, element.Get());
    EXPECT_EQ(state.nFramesSet, 2);
    EXPECT_EQ(state.nFrameOffset, 0);
    EXPECT_EQ(state.nClicks, 0);
    element.Reset();
    EXPECT_EQ(state.nRefs, 0);  // nothing of the page kept
}

TEST_F(PageEvents, PressReleasedInsideClicksOnceAndOutsideDoesNot)
{
    CFakeElementState state = Button();
    CComPtr<IUnknown> element(FakeElementCreate(&state));
    Fire(kEventMouseDown, element.Get());
    EXPECT_EQ(::GetCapture(), m_dlg.GetSafeHwnd());
    EXPECT_EQ(state.nFrameOffset, -114);
    EXPECT_TRUE(CDHtmDlgExTestAccess::PressedElement(m_dlg));
    // While pressed, moving over and out changes no frame.
    Fire(kEventMouseOut, element.Get());
    Fire(kEventMouseOver, element.Get());
    EXPECT_EQ(state.nFramesSet, 1);

    ::SendMessageW(m_dlg, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    EXPECT_NE(::GetCapture(), m_dlg.GetSafeHwnd());
    EXPECT_EQ(state.nClicks, 1);
    EXPECT_EQ(state.nFrameOffset, -57);
    EXPECT_FALSE(CDHtmDlgExTestAccess::PressedElement(m_dlg));

    // The right button ends a press the same way; released off the button: normal, no click.
    Fire(kEventMouseDown, element.Get());
    ::SendMessageW(m_dlg, WM_RBUTTONUP, 0, MAKELPARAM(67, 30));
    EXPECT_EQ(state.nClicks, 1);
    EXPECT_EQ(state.nFrameOffset, 0);
    EXPECT_FALSE(CDHtmDlgExTestAccess::PressedElement(m_dlg));
    // A release with no press in progress is the dialog's ordinary message.
    ::SendMessageW(m_dlg, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    EXPECT_EQ(state.nClicks, 1);
    element.Reset();
    EXPECT_EQ(state.nRefs, 0);
}

TEST_F(PageEvents, DisabledButtonShowsNoHoverOrPressAndTakesNoCapture)
{
    CFakeElementState state = Button(1);
    CComPtr<IUnknown> element(FakeElementCreate(&state));
    Fire(kEventMouseOver, element.Get());
    CFired down = Fire(kEventMouseDown, element.Get());
    EXPECT_TRUE(down.bResultFalse);
    EXPECT_EQ(state.nFramesSet, 0);
    EXPECT_NE(::GetCapture(), m_dlg.GetSafeHwnd());
    EXPECT_FALSE(CDHtmDlgExTestAccess::PressedElement(m_dlg));
}

TEST_F(PageEvents, BackgroundDragsTheWindowAndOtherElementsAreLeftAlone)
{
    CFakeElementState cell{};
    cell.pszClassName = L"";
    cell.pszTagName = L"TD";
    CComPtr<IUnknown> td(FakeElementCreate(&cell));
    Fire(kEventMouseDown, td.Get());
    Fire(kEventMouseMove, td.Get());
    Fire(kEventMouseUp, td.Get());
    ASSERT_EQ(m_dlg.m_drags.size(), 3u);
    EXPECT_EQ(m_dlg.m_drags[0], static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(m_dlg.m_drags[1], static_cast<UINT>(WM_NCMOUSEMOVE));
    EXPECT_EQ(m_dlg.m_drags[2], static_cast<UINT>(WM_NCLBUTTONUP));
    CFired menu = Fire(kEventContextMenu, td.Get());
    EXPECT_TRUE(menu.bResultFalse);

    // Two classes are not the image button, and a span is no background: nothing, default kept.
    CFakeElementState span{};
    span.pszClassName = L"button big";
    span.pszTagName = L"SPAN";
    CComPtr<IUnknown> other(FakeElementCreate(&span));
    CFired left = Fire(kEventMouseDown, other.Get());
    EXPECT_EQ(left.hr, S_OK);
    EXPECT_FALSE(left.bResultFalse);
    EXPECT_EQ(left.nReturnSet, 0);
    EXPECT_EQ(span.nFramesSet, 0);
    EXPECT_EQ(m_dlg.m_drags.size(), 3u);
}

TEST_F(PageEvents, MalformedEventsReachNoHandler)
{
    CFakeElementState state = Button();
    CComPtr<IUnknown> element(FakeElementCreate(&state));
    VARIANT arg;
    ::VariantInit(&arg);
    V_VT(&arg) = VT_UNKNOWN;
    V_UNKNOWN(&arg) = element.Get();
    DISPPARAMS wrongType{&arg, nullptr, 1, 0};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(m_sink->Invoke(kEventMouseOver, IID_NULL, 0, DISPATCH_METHOD, &wrongType, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(m_sink->Invoke(kEventMouseOver, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(m_sink->Invoke(kEventMouseOver, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
    // An event object that is not one: the element itself passed as the event.
    V_VT(&arg) = VT_DISPATCH;
    V_DISPATCH(&arg) = reinterpret_cast<IDispatch*>(element.Get());
    EXPECT_EQ(m_sink->Invoke(kEventMouseOver, IID_NULL, 0, DISPATCH_METHOD, &wrongType, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(state.nFramesSet, 0);
}

}  // namespace
