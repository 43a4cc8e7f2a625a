// The skinned message box's layout: the text's lines, the box grown to hold them, the buttons
// inside the box below the text and symmetric about its centre, and each button's result.
// Input: text \0 type (decimal) \0 text width, text line height, button width, button height,
// rounding of the text height (one byte each).
#include "FuzzText.h"
#include "NumberReading.h"
#include "ui/SkinMessageBoxRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace msgbox;
    fuzz::CFields fields(data, size);
    const std::wstring text = fields.NextWide();
    const auto type = static_cast<unsigned>(fuzz::DecimalOf(fields.NextBytes()));
    const std::string_view metrics = fields.NextBytes();
    auto byteAt = [&](size_t i) { return i < metrics.size() ? static_cast<unsigned char>(metrics[i]) : 0u; };

    const int lines = CountLines(text);
    const std::vector<std::wstring_view> split = SplitLines(text);
    FUZZ_CHECK(static_cast<size_t>(lines) == split.size());
    std::wstring joined;
    for (size_t i = 0; i < split.size(); ++i) {
        FUZZ_CHECK(split[i].find(L'\n') == std::wstring_view::npos);
        joined += split[i];
        if (i + 1 < split.size())
            joined += L'\n';
    }
    FUZZ_CHECK(joined == text);

    // What DrawText measures: the widest line, and line height times lines (plus rounding).
    const int textWidth = static_cast<int>(byteAt(0)) * 8;
    const int lineHeight = static_cast<int>(byteAt(1) % 48);
    const int buttonWidth = static_cast<int>(byteAt(2));
    const int buttonHeight = static_cast<int>(byteAt(3) % 64);
    const int textHeight = lines * lineHeight + static_cast<int>(byteAt(4)) % lines;

    const CBoxSize box = ComputeBoxSize(textWidth, textHeight, lines, buttonWidth, buttonHeight);
    FUZZ_CHECK(box.cx >= textWidth + 60 && box.cx >= 2 * buttonWidth + 60);

    const bool two = type == kTypeOkCancel || type == kTypeYesNo;
    const std::vector<CBoxButton> buttons = LayoutButtons(type, box.cx, box.cy, buttonWidth, buttonHeight);
    FUZZ_CHECK(buttons.size() == (two ? 2u : 1u));
    for (const CBoxButton& b : buttons) {
        FUZZ_CHECK(b.rc.right - b.rc.left == buttonWidth && b.rc.bottom - b.rc.top == buttonHeight);
        FUZZ_CHECK(b.rc.left >= 0 && b.rc.right <= box.cx && b.rc.bottom == box.cy - 30);
    }
    FUZZ_CHECK(buttons[0].nId == kFirstButtonId);
    if (two) {
        FUZZ_CHECK(buttons[1].nId == kSecondButtonId);
        FUZZ_CHECK(buttons[1].rc.left - buttons[0].rc.right == 20);
        FUZZ_CHECK(buttons[0].rc.right <= box.cx / 2 && buttons[1].rc.left >= box.cx / 2);
        FUZZ_CHECK(buttons[0].rc.right + buttons[1].rc.left == 2 * (box.cx / 2));
        const std::wstring_view first = buttons[0].pszLabel, second = buttons[1].pszLabel;
        FUZZ_CHECK(type == kTypeYesNo ? first == L"是" && second == L"否" : first == L"确定" && second == L"取消");
    } else {
        FUZZ_CHECK(std::wstring_view(buttons[0].pszLabel) == L"确定");
        const int leftGap = buttons[0].rc.left, rightGap = box.cx - buttons[0].rc.right;
        FUZZ_CHECK(rightGap - leftGap == 0 || rightGap - leftGap == 1);
    }

    // Every line of the message lies inside the box, above the buttons.
    const int drawnLineHeight = textHeight / lines;
    for (int i = 0; i < lines; i += (lines > 64 ? lines / 16 : 1)) {
        const SkinRect rc = LineRect(i, box.cx, textWidth, drawnLineHeight);
        FUZZ_CHECK(rc.right - rc.left == textWidth && rc.left >= 0 && rc.right <= box.cx);
        FUZZ_CHECK(rc.top >= kTextTop && rc.bottom <= buttons[0].rc.top);
    }
    const SkinRect last = LineRect(lines - 1, box.cx, textWidth, drawnLineHeight);
    FUZZ_CHECK(last.bottom <= buttons[0].rc.top);

    const int id = static_cast<int>(fuzz::DecimalOf(fields.NextBytes()));
    const int result = ResultForButton(type, id);
    if (id == kFirstButtonId)
        FUZZ_CHECK(result == (type == kTypeYesNo ? kResultYes : kResultOk));
    else if (id == kSecondButtonId)
        FUZZ_CHECK(result == (type == kTypeYesNo ? kResultNo : kResultCancel));
    else
        FUZZ_CHECK(result == kResultCancel);
    return 0;
}
