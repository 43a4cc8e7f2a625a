/*
 * Checks the geometry and results of the skinned message box without opening a window. The size
 * comes from the measured text and its line count, the buttons are placed within that size, and
 * each message line gets its own rectangle. The functions share fixed margins and line spacing, so
 * changing one of those numbers means changing the others that rely on it.
 */
#include "ui/SkinMessageBoxRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace msgbox;

namespace {

const int kBw = 57;  // one frame of the push-button strip
const int kBh = 23;

TEST(MessageBoxLayout, SmallestBoxHoldsTwoButtons)
{
    // An empty text still measures one line.
    EXPECT_EQ(ComputeBoxSize(0, 17, 1, kBw, kBh), (CBoxSize{174, 17 + 23 + 3 + 90}));
    // The width is the text plus 60, but at least 174, which is two buttons of 57 and three gaps
    // of 20. Since 114 + 60 is exactly 174, 115 is the first width that widens the box.
    EXPECT_EQ(ComputeBoxSize(114, 17, 1, kBw, kBh).cx, 174);
    // A text of middle length keeps the 30 pixels each side that a long one has.
    EXPECT_EQ(ComputeBoxSize(115, 17, 1, kBw, kBh).cx, 175);
    EXPECT_EQ(ComputeBoxSize(162, 17, 1, kBw, kBh).cx, 222);
    EXPECT_EQ(ComputeBoxSize(174, 17, 1, kBw, kBh).cx, 234);
    EXPECT_EQ(ComputeBoxSize(175, 17, 1, kBw, kBh).cx, 235);
    EXPECT_EQ(ComputeBoxSize(300, 51, 3, kBw, kBh), (CBoxSize{360, 51 + 23 + 9 + 90}));
}

TEST(MessageBoxLayout, TwoButtonsStandSymmetricAboutTheCentre)
{
    for (unsigned uType : {kTypeYesNo, kTypeOkCancel}) {
        std::vector<CBoxButton> b = LayoutButtons(uType, 174, 133, kBw, kBh);
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[0].nId, kFirstButtonId);
        EXPECT_EQ(b[1].nId, kSecondButtonId);
        // Buttons end 30 above the bottom edge: 133 - 30 = 103, and 23 higher is 80. About the
        // centre at 87, each stands 10 away, giving 77 and 97.
        EXPECT_EQ(b[0].rc, (SkinRect{20, 80, 77, 103}));
        EXPECT_EQ(b[1].rc, (SkinRect{97, 80, 154, 103}));
        EXPECT_EQ(b[1].rc.left - b[0].rc.right, 20);
        EXPECT_EQ(b[0].rc.left, 174 - b[1].rc.right);
    }
    // An odd width leaves the odd pixel on the right.
    std::vector<CBoxButton> odd = LayoutButtons(kTypeYesNo, 235, 133, kBw, kBh);
    // 235 / 2 is cut to 117, so the buttons end at 107 and begin at 127, leaving 50 free on the
    // left and 51 on the right.
    EXPECT_EQ(odd[0].rc.right, 107);
    EXPECT_EQ(odd[1].rc.left, 127);
}

TEST(MessageBoxLayout, LabelsOfEachButtonSet)
{
    std::vector<CBoxButton> yesNo = LayoutButtons(kTypeYesNo, 174, 133, kBw, kBh);
    EXPECT_EQ(std::wstring(yesNo[0].pszLabel), L"是");
    EXPECT_EQ(std::wstring(yesNo[1].pszLabel), L"否");
    std::vector<CBoxButton> okCancel = LayoutButtons(kTypeOkCancel, 174, 133, kBw, kBh);
    EXPECT_EQ(std::wstring(okCancel[0].pszLabel), L"确定");
    EXPECT_EQ(std::wstring(okCancel[1].pszLabel), L"取消");
}

TEST(MessageBoxLayout, AnyOtherTypeShowsOneCentredOkButton)
{
    // MB_ICONQUESTION (0x20) with MB_YESNO is not 4.
    for (unsigned uType : {kTypeOk, 2u, 3u, 5u, kTypeYesNo | 0x20u, kTypeOkCancel | 0x40u}) {
        std::vector<CBoxButton> b = LayoutButtons(uType, 175, 133, kBw, kBh);
        ASSERT_EQ(b.size(), 1u) << uType;
        EXPECT_EQ(b[0].nId, kFirstButtonId);
        EXPECT_EQ(std::wstring(b[0].pszLabel), L"确定");
        // (175 - 57) / 2 = 59, and 59 + 57 = 116.
        EXPECT_EQ(b[0].rc, (SkinRect{59, 80, 116, 103}));
    }
}

TEST(MessageBoxLayout, ResultsTable)
{
    struct Row {
        unsigned uType;
        int nFirst, nSecond;
    };
    // The whole type value is compared, so an added icon flag turns a yes/no box into one that
    // returns 1 and 2. The second button has a result even for types that show only one button.
    const Row rows[] = {{kTypeYesNo, 6, 7}, {kTypeOkCancel, 1, 2}, {kTypeOk, 1, 2}, {kTypeYesNo | 0x20u, 1, 2}};
    for (Row row : rows) {
        EXPECT_EQ(ResultForButton(row.uType, kFirstButtonId), row.nFirst) << row.uType;
        EXPECT_EQ(ResultForButton(row.uType, kSecondButtonId), row.nSecond) << row.uType;
    }
    // These numbers equal IDOK, IDCANCEL, IDYES and IDNO of Windows, so callers can treat the
    // result like that of MessageBox.
    EXPECT_EQ(kResultOk, 1);
    EXPECT_EQ(kResultCancel, 2);
    EXPECT_EQ(kResultYes, 6);
    EXPECT_EQ(kResultNo, 7);
}

TEST(MessageBoxLayout, LinesEndAtLineFeedsOnly)
{
    EXPECT_EQ(CountLines(L""), 1);
    EXPECT_EQ(CountLines(L"one"), 1);
    // Three line feeds make four lines, as the empty one after the last feed counts. The count has
    // to match what SplitLines returns, or the box height would not suit the drawn lines.
    EXPECT_EQ(CountLines(L"a\nb\r\nc\n"), 4);
    using Views = std::vector<std::wstring_view>;
    EXPECT_EQ(SplitLines(L""), Views{L""});
    EXPECT_EQ(SplitLines(L"a\nb\r\nc\n"), (Views{L"a", L"b\r", L"c", L""}));
    EXPECT_EQ(SplitLines(L"\n"), (Views{L"", L""}));
}

TEST(MessageBoxLayout, MessageBlockIsCentredWithLinesOnItsLeftEdge)
{
    EXPECT_EQ(LineRect(0, 300, 101, 17), (SkinRect{99, 55, 200, 72}));
    EXPECT_EQ(LineRect(2, 300, 101, 17), (SkinRect{99, 95, 200, 112}));
    // A line wider than the box starts left of it; nothing wraps.
    EXPECT_EQ(LineRect(0, 100, 160, 17).left, -30);
}

}  // namespace
