// The favourite's file and the favourites dialog, in this process.
#include "gamewnd/FavDlg.h"
#include "pages/HtmlPageIds.h"

#include "TestTree.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Binary mode keeps each \r\n as it is on disk, which the exact comparisons below rely on. A file
// that cannot be opened reads as an empty string.
std::string ReadFileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The process id keeps parallel runs apart: name "kavrin-fav-" in process 4120 gives a folder
// "kavrin-fav-4120" under the temp path. A folder that already exists is simply used again.
std::wstring FreshFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

TEST(Favorites, ShortcutFileIsTheSevenAnsiLinesInsideTheFolder)
{
    const std::wstring folder = FreshFolder(L"kavrin-fav-");
    ASSERT_TRUE(WriteFavorite(folder, L"..\\evil", L"http://s3.tessaly.example.com/play?a=1"));
    // The backslash in the name has become an underscore, so "..\evil" stays one file name in this
    // folder and does not climb to the parent.
    const std::wstring path = folder + L"\\.._evil.url";
    EXPECT_EQ(ReadFileBytes(path),
              "[DEFAULT]\r\nBASEURL=http://s3.tessaly.example.com/play?a=1\r\n"
              "[{000214A0-0000-0000-C000-000000000046}]\r\n=19,2\r\n[InternetShortcut]\r\n"
              "URL=http://s3.tessaly.example.com/play?a=1\r\nIDList=\r\n");
    // Written again, the file is replaced, not appended to.
    ASSERT_TRUE(WriteFavorite(folder, L"..\\evil", L"http://b/"));
    EXPECT_EQ(ReadFileBytes(path),
              "[DEFAULT]\r\nBASEURL=http://b/\r\n[{000214A0-0000-0000-C000-000000000046}]\r\n"
              "=19,2\r\n[InternetShortcut]\r\nURL=http://b/\r\nIDList=\r\n");
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(folder.c_str());
}

// The Favorites value is the player's to write, and names in it can be planted as links: the
// elevated launcher writes only inside the player's profile and never through a link.
TEST(Favorites, NothingOutsideTheProfileNorThroughAPlantedLink)
{
    // This tree sits at the root of the drive, outside the profile, and holds the files that must
    // survive.
    CTestTree victim(L"kavrin-fav-victim", L"C:\\");
    victim.MakeFile(L"game.url", "precious");
    victim.MakeFile(L"target.txt", "precious");
    CTestTree inside(L"kavrin-fav-links");
    ASSERT_TRUE(inside.PlantLink(L"favorites", victim.Root()));
    ASSERT_TRUE(inside.PlantLink(L"game.url", victim.Path(L"target.txt")));

    // Three refusals: a folder outside the profile, a folder reached through a link, and a plain
    // folder where the file name itself is a link.
    EXPECT_FALSE(WriteFavorite(victim.Root(), L"game", L"http://b/"));
    EXPECT_FALSE(WriteFavorite(inside.Path(L"favorites"), L"game", L"http://b/"));
    EXPECT_FALSE(WriteFavorite(inside.Root(), L"game", L"http://b/"));
    EXPECT_EQ(ReadAll(victim.Path(L"game.url")), "precious");
    EXPECT_EQ(ReadAll(victim.Path(L"target.txt")), "precious");
    EXPECT_TRUE(Exists(inside.Path(L"game.url"))) << "the link stays where it cannot be removed as itself";
    EXPECT_FALSE(Exists(victim.Path(L"new.url")));
    // An ordinary name in the same folder is still written, which shows that the refusals came
    // from the links and not from the folder.
    EXPECT_TRUE(WriteFavorite(inside.Root(), L"new", L"http://b/"));
    EXPECT_NE(ReadAll(inside.Path(L"new.url")).find("URL=http://b/"), std::string::npos);
}

TEST(Favorites, DialogProposesTheTitleAndWritesUnderTheNameTyped)
{
    wchar_t favorites[MAX_PATH] = {};
    // This is the user's real Favorites folder, created if it is missing, so the names below carry
    // the process id to keep clear of existing shortcuts.
    ASSERT_TRUE(SUCCEEDED(
        ::SHGetFolderPathW(nullptr, CSIDL_FAVORITES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, favorites)));
    const std::wstring proposed = L"龙腾天下 3服 " + std::to_wstring(::GetCurrentProcessId());
    const std::wstring typed = L"my game " + std::to_wstring(::GetCurrentProcessId());
    {
        // The first dialog lives only in this block, so it is gone before the second one is made.
        // SendMessageW returns after the click has been handled, so the file can be checked at
        // once.
        CFavDlg dlg(proposed, L"http://s3.tessaly.example.com/x", nullptr);
        ASSERT_TRUE(dlg.Create(nullptr));
        wchar_t name[128] = {};
        ::GetDlgItemTextW(dlg, IDC_FAV_NAME, name, 128);
        EXPECT_EQ(proposed, name);
        // Cancel writes nothing.
        ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDCANCEL)));
        EXPECT_EQ(::GetFileAttributesW((std::wstring(favorites) + L"\\" + proposed + L".url").c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
    // The proposal is the same as before, so a file under the typed name shows that the edit box
    // decides, not the title passed in.
    CFavDlg dlg(proposed, L"http://s3.tessaly.example.com/x", nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    ::SetDlgItemTextW(dlg, IDC_FAV_NAME, typed.c_str());
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDOK)));
    const std::wstring path = std::wstring(favorites) + L"\\" + typed + L".url";
    const std::string bytes = ReadFileBytes(path);
    // The leading \r\n matters: "BASEURL=" also ends in "URL=", so without it the BASEURL line
    // alone would satisfy this check.
    EXPECT_NE(bytes.find("\r\nURL=http://s3.tessaly.example.com/x\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("BASEURL=http://s3.tessaly.example.com/x\r\n"), std::string::npos);
    ::DeleteFileW(path.c_str());
}

}  // namespace
