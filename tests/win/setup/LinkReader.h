// Reads a .lnk file back through the shell link object, the way the shell itself sees it.
#pragma once

#include "framework/Handles.h"
#include "framework/ComOwners.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

struct LinkFields {
    std::wstring target;
    std::wstring arguments;
    std::wstring description;
    std::wstring iconPath;
    int iconIndex = -1;
    std::wstring workingDirectory;
};

// COM must be initialised on the thread.
inline bool ReadLink(const std::wstring& linkPath, LinkFields& fields)
{
    CComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
        return false;
    CComPtr<IPersistFile> file;
    if (FAILED(link.QueryInterface(file)) || FAILED(file->Load(linkPath.c_str(), STGM_READ)))
        return false;
    wchar_t buffer[1024];
    buffer[0] = 0;
    // The item list first: Wine keeps the path beside it only in the ANSI code page.
    PIDLIST_ABSOLUTE pidl = nullptr;
    if (SUCCEEDED(link->GetIDList(&pidl)) && pidl && ::SHGetPathFromIDListW(pidl, buffer))
        fields.target = buffer;
    ::CoTaskMemFree(pidl);
    if (fields.target.empty()) {
        buffer[0] = 0;
        link->GetPath(buffer, 1024, nullptr, SLGP_RAWPATH);
        fields.target = buffer;
    }
    buffer[0] = 0;
    link->GetArguments(buffer, 1024);
    fields.arguments = buffer;
    buffer[0] = 0;
    link->GetDescription(buffer, 1024);
    fields.description = buffer;
    buffer[0] = 0;
    link->GetIconLocation(buffer, 1024, &fields.iconIndex);
    fields.iconPath = buffer;
    buffer[0] = 0;
    link->GetWorkingDirectory(buffer, 1024);
    fields.workingDirectory = buffer;
    return true;
}
