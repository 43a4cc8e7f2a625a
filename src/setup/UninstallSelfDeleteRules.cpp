/*
 * Builds the text and the environment of the script that finishes an uninstall; nothing here
 * touches the disk or starts a process. BuildSelfDeleteScript checks each path it is going to
 * write and quotes it only after that, so one refused path means no script at all. The functions
 * share no state: the lead-byte table is passed in and has to match the code page of the path
 * bytes.
 */
#include "setup/UninstallSelfDeleteRules.h"

#include "base/AsciiCase.h"

SelfDeleteForm ChooseSelfDeleteForm(long nFilesInFolder) noexcept
{
    return nFilesInFolder <= 1 ? SelfDeleteForm::Long : SelfDeleteForm::Short;
}

std::wstring_view ScriptFolderOf(std::wstring_view exePath) noexcept
{
    // C:\Apps\x.exe gives C:\Apps, and C:\x.exe gives C: alone, the two-character form
    // BuildSelfDeleteScript treats as a drive root. The result points into the caller's
    // characters.
    size_t slash = exePath.rfind(L'\\');
    return slash == std::string_view::npos ? exePath : exePath.substr(0, slash);
}

bool IsBatchSafePath(std::string_view path, const AnsiLeadBytes& leadBytes) noexcept
{
    if (path.empty())
        return false;
    for (size_t i = 0; i < path.size(); ++i) {
        const char ch = path[i];
        const unsigned char byte = static_cast<unsigned char>(ch);
        // Tested first, so that the increment steps over the trail byte and the checks below never
        // see it.
        if (leadBytes.test(byte)) {
            // The trail byte belongs to this character; none at the end is a cut character.
            if (++i == path.size() || path[i] == '\0')
                return false;
            continue;
        }
        // The unsigned copy matters: as a negative char, a byte from 0x80 up would count as below
        // 0x20.
        if (byte < 0x20 || byte == 0x7F)
            return false;
        switch (ch) {
        case '"':
        case '*':
        case '?':
        case '<':
        case '>':
        case '|':
            return false;
        default:
            break;
        }
    }
    return true;
}

std::string QuoteForBatch(std::string_view path)
{
    // No lead or trail byte of the Windows double-byte code pages is below 0x40, so a "%" byte is
    // always the character itself.
    std::string quoted;
    quoted.reserve(path.size() + 8);
    quoted += '"';
    for (char ch : path) {
        quoted += ch;
        if (ch == '%')
            quoted += '%';
    }
    quoted += '"';
    return quoted;
}

std::optional<std::string> BuildSelfDeleteScript(SelfDeleteForm form, std::string_view exePath,
                                                 std::string_view folderPath, std::string_view scriptPath,
                                                 std::string_view pingPath, const AnsiLeadBytes& leadBytes)
{
    if (!IsBatchSafePath(exePath, leadBytes) || !IsBatchSafePath(scriptPath, leadBytes) ||
        !IsBatchSafePath(pingPath, leadBytes) ||
        (form == SelfDeleteForm::Long && !IsBatchSafePath(folderPath, leadBytes)))
        return std::nullopt;
    const std::string exe = QuoteForBatch(exePath);
    std::string text = "cd\\\r\n:delexe\r\n" + QuoteForBatch(pingPath) + " -n 1 127.0.0.1\r\n";
    text += "del " + exe + "\r\n";
    // del fails while the executable is still running, so the script goes round until the file no
    // longer exists.
    text += "if exist " + exe + " goto :delexe\r\n";
    // "del X:" would empty that drive's current folder, whatever it is.
    const bool bDriveRoot = folderPath.size() == 2 && folderPath[1] == ':';
    if (form == SelfDeleteForm::Long && !bDriveRoot) {
        const std::string folder = QuoteForBatch(folderPath);
        // /Q stops del from asking, /F takes read-only files and /A hidden and system ones. rd
        // without /S removes only an empty folder, so subfolders and their contents stay.
        text += "del " + folder + " /Q /F /A\r\n";
        text += "rd " + folder + "\r\n";
    }
    // Last, because cmd reads a batch file from disk as it runs and could not read on after this
    // line.
    text += "del " + QuoteForBatch(scriptPath) + "\r\n";
    return text;
}

bool IsScriptReadablePath(std::string_view ansiPath, bool bCharactersLost, bool bConsoleReadsAnsi,
                          const AnsiLeadBytes& leadBytes) noexcept
{
    if (bCharactersLost || !IsBatchSafePath(ansiPath, leadBytes))
        return false;
    if (bConsoleReadsAnsi)
        return true;
    // ASCII bytes read alike in both code pages; a single higher byte could name another file.
    for (char ch : ansiPath) {
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    }
    return true;
}

std::wstring ScriptEnvironment(std::wstring_view parentBlock)
{
    constexpr std::wstring_view kName = L"NoDefaultCurrentDirectoryInExePath=";
    std::wstring block;
    for (size_t start = 0; start < parentBlock.size();) {
        size_t end = parentBlock.find(L'\0', start);
        if (end == std::wstring_view::npos)
            end = parentBlock.size();
        const std::wstring_view entry = parentBlock.substr(start, end - start);
        if (entry.empty())
            break;
        // The compared part includes the equals sign, so a variable whose name merely begins the
        // same way is kept.
        if (!EqualsIgnoringAsciiCase(entry.substr(0, kName.size()), kName)) {
            block.append(entry);
            block += L'\0';
        }
        start = end + 1;
    }
    block.append(kName);
    block += L"1";
    block += L'\0';
    block += L'\0';
    return block;
}
