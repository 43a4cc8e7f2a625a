// Adding the game page to the Internet Explorer favourites: asks for the name (the page title
// proposed) and writes an Internet Shortcut file into the user's Favorites folder.
#pragma once

#include "framework/Dialog.h"

#include <string>

class CFavDlg : public CDialog {
public:
    CFavDlg(const std::wstring& proposedName, const std::wstring& address, HWND hOwner);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring m_sProposedName;
    std::wstring m_sAddress;
};

// The shortcut to address, as ANSI text, in folder under the name made a file name. False when
// the file cannot be written or the folder does not lie inside the user's own profile; an
// existing file of that name is replaced, a link there is never written or deleted through.
bool WriteFavorite(const std::wstring& folder, const std::wstring& name, const std::wstring& address);
