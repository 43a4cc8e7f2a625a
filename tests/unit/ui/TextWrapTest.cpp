#include "ui/TextWrap.h"

#include <gtest/gtest.h>

namespace {

// A font where every character is 10 pixels wide except 'W' (25) and CJK ideographs (14); a
// surrogate pair measures as one 12-pixel character.
int FakeWidth(std::wstring_view text)
{
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            w += 12;
            ++i;
        } else if (c == L'W') {
            w += 25;
        } else if (c >= 0x4E00 && c <= 0x9FFF) {
            w += 14;
        } else {
            w += 10;
        }
    }
    return w;
}

using Lines = std::vector<std::wstring>;
const int kLineHeight = 17;
const int kLineSpace = 3;

CWrappedText Wrap(std::wstring_view text, int nWidth, int nAverage = 10)
{
    return WrapTextByCharacter(text, nWidth, nAverage, kLineHeight, kLineSpace, FakeWidth);
}

TEST(TextWrap, ShortTextStaysOnOneLine)
{
    CWrappedText r = Wrap(L"abc", 100);
    EXPECT_TRUE(r.bFits);
    EXPECT_EQ(r.lines, Lines{L"abc"});
    EXPECT_EQ(r.nNeededHeight, kLineHeight);
}

TEST(TextWrap, BreaksInsideAWordAndGrowsPerLine)
{
    // 45 pixels hold four 10-pixel characters.
    CWrappedText r = Wrap(L"abcdefghij", 45);
    EXPECT_EQ(r.lines, (Lines{L"abcd", L"efgh", L"ij"}));
    EXPECT_EQ(r.nNeededHeight, 2 * (kLineHeight + kLineSpace) + kLineHeight);
}

TEST(TextWrap, ALineExactlyAsWideAsTheLabelDoesNotBreak)
{
    EXPECT_EQ(Wrap(L"abcdefgh", 40).lines, (Lines{L"abcd", L"efgh"}));
}

TEST(TextWrap, ChineseTextWrapsBetweenCharacters)
{
    CWrappedText r = Wrap(L"测试用汉字来获取宽度", 45, 14);
    EXPECT_EQ(r.lines, (Lines{L"测试用", L"汉字来", L"获取宽", L"度"}));
}

TEST(TextWrap, LineBreaksCarriageReturnsAndEmptyLines)
{
    EXPECT_EQ(Wrap(L"ab\ncd", 100).lines, (Lines{L"ab", L"cd"}));
    EXPECT_EQ(Wrap(L"ab\r\ncd", 100).lines, (Lines{L"ab", L"cd"}));
    EXPECT_EQ(Wrap(L"a\rb", 100).lines, Lines{L"ab"});
    EXPECT_EQ(Wrap(L"ab\n\ncd\n", 100).lines, (Lines{L"ab", L"", L"cd", L""}));
    CWrappedText empty = Wrap(L"", 100);
    EXPECT_EQ(empty.lines, Lines{L""});
    EXPECT_EQ(empty.nNeededHeight, kLineHeight);
    // A break carried over from wrapping starts the next line, "\n" right after it adds no blank line.
    EXPECT_EQ(Wrap(L"abcde\nf", 40).lines, (Lines{L"abcd", L"e", L"f"}));
}

TEST(TextWrap, ACharacterWiderThanTheLabelStaysAloneOnItsLine)
{
    EXPECT_EQ(Wrap(L"aWb", 20).lines, (Lines{L"a", L"W", L"b"}));
    EXPECT_EQ(Wrap(L"WW", 20).lines, (Lines{L"W", L"W"}));
}

TEST(TextWrap, NarrowerThanOneAverageCharacterDrawsNothing)
{
    CWrappedText r = Wrap(L"abc", 9, 10);
    EXPECT_FALSE(r.bFits);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.nNeededHeight, 0);
    EXPECT_TRUE(Wrap(L"abc", 10, 10).bFits);
}

TEST(TextWrap, SurrogatePairIsNeverSplit)
{
    // U+20000 between Latin letters; 22 pixels hold the letter and the pair (10 + 12).
    std::wstring text = L"a";
    text += static_cast<wchar_t>(0xD840);
    text += static_cast<wchar_t>(0xDC00);
    text += L"b";
    CWrappedText r = Wrap(text, 22);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].size(), 3u);
    EXPECT_EQ(r.lines[1], L"b");
    EXPECT_EQ(Wrap(text, 11).lines.size(), 3u);
    // A lone surrogate is one character like any other.
    std::wstring lone = L"a";
    lone += static_cast<wchar_t>(0xDC00);
    EXPECT_EQ(Wrap(lone, 15).lines.size(), 2u);
}

TEST(TextWrap, LabelOnlyGrows)
{
    EXPECT_EQ(GrownLabelHeight(20, 57), 57);
    EXPECT_EQ(GrownLabelHeight(80, 57), 80);
    EXPECT_EQ(GrownLabelHeight(57, 57), 57);
}

}  // namespace
