/*
 * Checks how a favourite is turned into a shortcut file: a proposed title becomes a single valid
 * file name, the name and folder become a path of limited length, and the address becomes the text
 * of the .url file. FavoritePath applies the name rules itself, so an unusable title such as ".."
 * still ends up in the folder.
 */
#include "gamewnd/FavDlgRules.h"

#include <gtest/gtest.h>

namespace {

TEST(FavoriteFileName, StaysOneNameInsideTheFolder)
{
    // Forbidden and control characters each become one underscore, leading blanks go, and trailing
    // blanks and dots go. A device name is matched on the part before the first dot, blanks before
    // it ignored, and gets an underscore in front: "nul.txt" becomes "_nul.txt", while "CONSOLE"
    // is left alone.
    struct Case {
        const wchar_t* proposed;
        const wchar_t* expected;
    } cases[] = {
        {L"龙腾天下 - 3服", L"龙腾天下 - 3服"},
        {L"..\\..\\Startup\\evil", L".._.._Startup_evil"},
        {L"a/b:c*d?e\"f<g>h|i", L"a_b_c_d_e_f_g_h_i"},
        {L"..", L""},
        {L" . . ", L""},
        {L"name. . .", L"name"},
        {L"   lead", L"lead"},
        {L"line\r\nbreak\t", L"line__break_"},
        {L"CON", L"_CON"},
        {L"nul.txt", L"_nul.txt"},
        {L"Com7", L"_Com7"},
        {L"COM0", L"COM0"},
        // Superscript digits name the ports too.
        {L"COM\u00B9", L"_COM\u00B9"},
        {L"com\u00B2.url", L"_com\u00B2.url"},
        {L"LPT\u00B3", L"_LPT\u00B3"},
        {L"lpt\u00B2 .x", L"_lpt\u00B2 .x"},
        {L"COM\u2074", L"COM\u2074"},
        {L"CONSOLE", L"CONSOLE"},
        {L"lpt1 ", L"_lpt1"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FavoriteFileName(c.proposed), c.expected) << testing::PrintToString(std::wstring(c.proposed));
}

TEST(FavoriteFileName, LengthIsBoundedWithoutHalfCharacters)
{
    EXPECT_EQ(FavoriteFileName(std::wstring(300, L'x')).size(), kFavoriteNameChars);
    std::wstring pairs;
    for (int i = 0; i < 100; ++i)
        pairs += std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)};  // UTF-16 as on Windows
    std::wstring name = FavoriteFileName(pairs);
    // 126 units are 63 whole pairs. The last unit must be a low surrogate, since a cut between the
    // halves would leave invalid text.
    EXPECT_EQ(name.size(), 126u);
    EXPECT_TRUE(name.back() >= 0xDC00 && name.back() <= 0xDFFF);
    // Half a pair the text itself ends with goes too, also when blanks or dots hid it.
    EXPECT_EQ(FavoriteFileName(std::wstring(L"ab") + wchar_t(0xD83D) + L" ."), L"ab");
    // A cut that leaves trailing dots trims them too.
    EXPECT_EQ(FavoriteFileName(L"abc...def", 6), L"abc");
}

TEST(FavoritePath, WholePathWithinItsLimit)
{
    const std::wstring folder = L"C:\\users\\me\\Favorites";
    EXPECT_EQ(FavoritePath(folder, L"game"), folder + L"\\game.url");
    std::wstring path = FavoritePath(folder, std::wstring(200, L'n'));
    EXPECT_EQ(path.size(), folder.size() + 1 + kFavoriteNameChars + 4);
    std::wstring deep(240, L'd');
    std::wstring fitted = FavoritePath(deep, std::wstring(100, L'n'));
    // The folder, the backslash and ".url" take 245 characters, so the name is shortened to what
    // the limit leaves instead of the path being refused.
    EXPECT_EQ(fitted.size(), kFavoritePathChars);
    // With 255 folder characters even "\.url" makes 260, one too many, and the result is empty.
    // With 254 it makes 259, which fits, but only with no character of the name left.
    EXPECT_EQ(FavoritePath(std::wstring(255, L'd'), L"n"), L"");
    EXPECT_EQ(FavoritePath(std::wstring(254, L'd'), L"n"), std::wstring(254, L'd') + L"\\.url");
    // Nothing left of the name: the file ".url", still in the folder.
    EXPECT_EQ(FavoritePath(folder, L".."), folder + L"\\.url");
    EXPECT_EQ(FavoritePath(folder, L""), folder + L"\\.url");
    EXPECT_EQ(FavoritePath(L"", L"n"), L"");
}

TEST(InternetShortcut, SevenLinesWithTheAddressTwice)
{
    EXPECT_EQ(InternetShortcutText(L"http://s3.example.com/play"),
              L"[DEFAULT]\r\nBASEURL=http://s3.example.com/play\r\n[{000214A0-0000-0000-C000-000000000046}]\r\n"
              L"=19,2\r\n[InternetShortcut]\r\nURL=http://s3.example.com/play\r\nIDList=\r\n");
    // 105 fixed characters.
    EXPECT_EQ(InternetShortcutText(L"").size(), 105u);
}

TEST(InternetShortcut, AddressCannotAddLinesOrSections)
{
    std::wstring text = InternetShortcutText(L"http://a/\r\n[InternetShortcut]\r\nURL=file:///c:/x\n");
    size_t lines = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        lines += text[i] == L'\r' && text[i + 1] == L'\n';
    EXPECT_EQ(lines, 7u);
    // The first line feed must belong to a CR LF pair, so a lone one taken over from the address
    // would show.
    EXPECT_EQ(text.find(L'\n'), text.find(L"\r\n") + 1);
    EXPECT_NE(text.find(L"URL=http://a/[InternetShortcut]URL=file:///c:/x\r\n"), std::wstring::npos);
}

}  // namespace
