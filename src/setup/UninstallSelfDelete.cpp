#include "setup/UninstallSelfDelete.h"

#include "setup/UninstallFiles.h"
#include "setup/UninstallSelfDeleteRules.h"
#include "framework/Handles.h"

#include <windows.h>

namespace {

bool ToAnsi(const std::wstring& path, std::string& bytes, bool& bLost)
{
    bytes.clear();
    bLost = false;
    // The UTF-8 code page takes no best-fit flag and reports no default character.
    const bool bUtf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = bUtf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL bUsedDefault = FALSE;
    BOOL* pUsedDefault = bUtf8 ? nullptr : &bUsedDefault;
    const int cb = ::WideCharToMultiByte(CP_ACP, flags, path.c_str(), static_cast<int>(path.size()), nullptr, 0,
                                         nullptr, pUsedDefault);
    if (cb <= 0)
        return false;
    bytes.resize(static_cast<size_t>(cb));
    if (::WideCharToMultiByte(CP_ACP, flags, path.c_str(), static_cast<int>(path.size()), bytes.data(), cb, nullptr,
                              pUsedDefault) != cb)
        return false;
    bLost = bUsedDefault != FALSE;
    return true;
}

std::wstring ShortPathOf(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH];
    const DWORD cch = ::GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return cch > 0 && cch < MAX_PATH ? std::wstring(buffer, cch) : std::wstring();
}

std::wstring SystemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT cch = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH)
        return std::wstring();
    return std::wstring(folder, cch);
}

std::wstring OwnEnvironmentBlock()
{
    wchar_t* pBlock = ::GetEnvironmentStringsW();
    if (!pBlock)
        return std::wstring();
    const wchar_t* pEnd = pBlock;
    while (*pEnd)
        pEnd += ::lstrlenW(pEnd) + 1;
    std::wstring block(pBlock, static_cast<size_t>(pEnd - pBlock) + 1);
    ::FreeEnvironmentStringsW(pBlock);
    return block;
}

// A fresh name in the temporary folder ("Del" and four hex digits, ".tmp", the empty file stays)
// with ".bat" appended.
std::wstring MakeScriptPath()
{
    wchar_t tempFolder[MAX_PATH];
    const DWORD cch = ::GetTempPathW(MAX_PATH, tempFolder);
    if (cch == 0 || cch >= MAX_PATH)
        return std::wstring();
    wchar_t tempFile[MAX_PATH];
    if (!::GetTempFileNameW(tempFolder, L"DelSelf", 0, tempFile))
        return std::wstring();
    std::wstring path = std::wstring(tempFile) + L".bat";
    return path.size() < MAX_PATH ? path : std::wstring();
}

}  // namespace

bool StartHiddenAtIdle(const std::wstring& scriptPath)
{
    // cmd itself, by its full path, not whatever the script's extension is bound to; no AutoRun
    // commands and no delayed expansion, so "!" in a path stays literal; /S takes the outer quotes
    // off the rest, which is the quoted script path.
    const std::wstring systemFolder = SystemFolder();
    if (systemFolder.empty())
        return false;
    const std::wstring cmd = systemFolder + L"\\cmd.exe";
    std::wstring commandLine = L"cmd.exe /D /V:OFF /S /C \"\"" + scriptPath + L"\"\"";
    // The script's "cd\" goes to the root of the system drive, where users may create files: its
    // ping is named by its full path, and anything else is looked up along PATH only, not there.
    std::wstring environment = ScriptEnvironment(OwnEnvironmentBlock());
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          environment.data(), systemFolder.c_str(), &si, &pi))
        return false;
    COwnedProcessInfo started(pi);
    ::SetThreadPriority(started.thread.Get(), THREAD_PRIORITY_IDLE);
    return true;
}

namespace {

AnsiLeadBytes SystemLeadBytes()
{
    AnsiLeadBytes lead;
    CPINFO info{};
    if (!::GetCPInfo(CP_ACP, &info))
        return lead;
    for (size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1] && b < 256; ++b)
            lead.set(b);
    }
    return lead;
}

bool ReadableBytes(const std::wstring& path, std::string& bytes)
{
    const bool bConsoleReadsAnsi = ::GetOEMCP() == ::GetACP();
    bool bLost = false;
    return ToAnsi(path, bytes, bLost) && IsScriptReadablePath(bytes, bLost, bConsoleReadsAnsi, SystemLeadBytes());
}

// The form of the path (long, else short) whose bytes the script reads right, with those bytes.
bool ReadablePath(const std::wstring& path, std::wstring& chosen, std::string& bytes)
{
    chosen = path;
    if (ReadableBytes(chosen, bytes))
        return true;
    chosen = ShortPathOf(path);
    if (!chosen.empty() && ReadableBytes(chosen, bytes))
        return true;
    chosen.clear();
    bytes.clear();
    return false;
}

}  // namespace

bool ScriptPathBytes(const std::wstring& path, std::string& bytes)
{
    std::wstring chosen;
    return ReadablePath(path, chosen, bytes);
}

std::wstring StartSelfDeleteScript(const std::wstring& exePath)
{
    std::wstring exeChosen;
    std::string exeBytes;
    if (exePath.empty() || !ReadablePath(exePath, exeChosen, exeBytes))
        return std::wstring();
    // Converted from the wide folder, so no trail byte is taken for a backslash.
    std::string folderBytes;
    if (!ReadableBytes(std::wstring(ScriptFolderOf(exeChosen)), folderBytes))
        return std::wstring();
    const std::wstring scriptPath = MakeScriptPath();
    if (scriptPath.empty())
        return std::wstring();
    // The name GetTempFileName made exists, so its short form can be asked for; ".bat" is ASCII.
    std::string scriptBytes;
    if (!ScriptPathBytes(scriptPath.substr(0, scriptPath.size() - 4), scriptBytes))
        return std::wstring();
    scriptBytes += ".bat";

    const std::wstring folder(ScriptFolderOf(exePath));
    const SelfDeleteForm form = ChooseSelfDeleteForm(CountFiles(folder.c_str()));
    std::string pingBytes;
    const std::wstring systemFolder = SystemFolder();
    if (systemFolder.empty() || !ReadableBytes(systemFolder + L"\\ping.exe", pingBytes))
        return std::wstring();
    const std::optional<std::string> text =
        BuildSelfDeleteScript(form, exeBytes, folderBytes, scriptBytes, pingBytes, SystemLeadBytes());
    if (!text || WriteBatchFile(scriptPath.c_str(), *text) < 0)
        return std::wstring();
    return StartHiddenAtIdle(scriptPath) ? scriptPath : std::wstring();
}
