#include "gamewnd/FavDlg.h"

#include "cache/UserFolders.h"
#include "framework/FileEntry.h"
#include "gamewnd/FavDlgRules.h"
#include "pages/HtmlPageIds.h"

#include <shlobj.h>

#include <string>

CFavDlg::CFavDlg(const std::wstring& proposedName, const std::wstring& address, HWND hOwner)
        : CDialog(IDD_FAVORITES, hOwner), m_sProposedName(proposedName), m_sAddress(address)
{
}

BOOL CFavDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SendDlgItemMessageW(m_hWnd, IDC_FAV_NAME, EM_LIMITTEXT, kFavoriteNameChars, 0);
    ::SetDlgItemTextW(m_hWnd, IDC_FAV_NAME, m_sProposedName.c_str());
    return TRUE;
}

void CFavDlg::OnOK()
{
    CDialog::OnOK();
    wchar_t name[kFavoriteNameChars + 1] = {};
    ::GetDlgItemTextW(m_hWnd, IDC_FAV_NAME, name, static_cast<int>(kFavoriteNameChars + 1));
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_FAVORITES, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return;
    // The dialog has closed already: a file that cannot be written is not reported.
    WriteFavorite(folder, name, m_sAddress);
}

bool WriteFavorite(const std::wstring& folder, const std::wstring& name, const std::wstring& address)
{
    // The Favorites value is the player's to write: elsewhere than in the player's own profile the
    // elevated launcher writes nothing.
    if (FinalPathInsideProfile(folder.c_str()).empty())
        return false;
    const std::wstring path = FavoritePath(folder, name);
    if (path.empty())
        return false;
    const std::wstring text = InternetShortcutText(address);
    const int cb =
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (cb <= 0)
        return false;
    std::string ansi(static_cast<size_t>(cb), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), cb, nullptr, nullptr);
    // Replaced by a file made anew, never through a link planted under the name.
    COwnedFile file = CreateFileAnew(path.c_str(), GENERIC_WRITE, 0, nullptr);
    if (!file)
        return false;
    DWORD written = 0;
    return ::WriteFile(file.Get(), ansi.data(), static_cast<DWORD>(ansi.size()), &written, nullptr) &&
           written == ansi.size();
}
