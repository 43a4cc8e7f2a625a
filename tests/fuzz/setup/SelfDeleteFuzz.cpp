// The self-delete script: every path goes into cmd's text literally (quoted, "%" doubled, refused
// when no quoting keeps it literal), and on a Chinese system, where paths are GBK bytes, the
// folder the script removes is the executable's folder read back as text.
// Input: executable path \0 script path \0 files in the folder (decimal). The paths are taken both
// as ANSI bytes directly and as text converted to code page 936.
#include "FuzzText.h"
#include "NumberReading.h"
#include "setup/UninstallSelfDeleteRules.h"

#include <iconv.h>

#include <optional>
#include <vector>

namespace {

// Text to and from code page 936 through iconv; nothing when a character has no GBK form, as the
// launcher then finds characters lost and writes no script for that path.
class CCodePage936 {
public:
    CCodePage936() : m_toGbk(iconv_open("CP936", "UTF-16LE")), m_fromGbk(iconv_open("UTF-16LE", "CP936")) {}
    ~CCodePage936()
    {
        iconv_close(m_toGbk);
        iconv_close(m_fromGbk);
    }
    bool Usable() const
    {
        return m_toGbk != reinterpret_cast<iconv_t>(-1) && m_fromGbk != reinterpret_cast<iconv_t>(-1);
    }

    std::optional<std::string> Encode(std::wstring_view text) const
    {
        std::string units;
        for (wchar_t c : text) {
            units += static_cast<char>(c & 0xFF);
            units += static_cast<char>((c >> 8) & 0xFF);
        }
        std::optional<std::string> out = Convert(m_toGbk, units);
        // The euro sign and the private-use area map differently in Windows' table; keep to text
        // both tables agree on by insisting on a round trip.
        if (out && Decode(*out) != std::wstring(text))
            return std::nullopt;
        return out;
    }

    std::optional<std::wstring> Decode(std::string_view bytes) const
    {
        const std::optional<std::string> units = Convert(m_fromGbk, bytes);
        if (!units)
            return std::nullopt;
        std::wstring text;
        for (size_t i = 0; i + 1 < units->size(); i += 2)
            text += static_cast<wchar_t>(static_cast<unsigned char>((*units)[i]) |
                                         (static_cast<unsigned char>((*units)[i + 1]) << 8));
        return text;
    }

private:
    static std::optional<std::string> Convert(iconv_t cd, std::string_view in)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 2 + 16, '\0');
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
            return std::nullopt;
        if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - dstLeft);
        return out;
    }

    iconv_t m_toGbk;
    iconv_t m_fromGbk;
};

bool IsSafeByte(unsigned char b)
{
    return b >= 0x20 && b != 0x7F && std::string_view("\"*?<>|").find(static_cast<char>(b)) == std::string_view::npos;
}

bool IsSafe(std::string_view path)
{
    if (path.empty())
        return false;
    for (char c : path) {
        if (!IsSafeByte(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool IsSafeText(std::wstring_view path)
{
    if (path.empty())
        return false;
    for (wchar_t c : path) {
        if (c < 0x80 && !IsSafeByte(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// What cmd makes of a quoted argument: the text between the quotes with "%%" read as "%". Nothing
// when it is not one quoted argument or a single "%" would start a variable.
std::optional<std::string> Unquote(std::string_view quoted)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    quoted = quoted.substr(1, quoted.size() - 2);
    std::string text;
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '"')
            return std::nullopt;
        if (quoted[i] == '%') {
            if (i + 1 >= quoted.size() || quoted[i + 1] != '%')
                return std::nullopt;
            ++i;
        }
        text += quoted[i];
    }
    return text;
}

std::vector<std::string_view> Lines(std::string_view script)
{
    std::vector<std::string_view> lines;
    while (!script.empty()) {
        const size_t end = script.find("\r\n");
        FUZZ_CHECK(end != std::string_view::npos);
        lines.push_back(script.substr(0, end));
        script.remove_prefix(end + 2);
    }
    return lines;
}

// "<verb> <quoted path><tail>": the path as cmd passes it on.
std::optional<std::string> PathOf(std::string_view line, std::string_view verb, std::string_view tail)
{
    if (!line.starts_with(verb) || !line.ends_with(tail) || line.size() < verb.size() + tail.size())
        return std::nullopt;
    return Unquote(line.substr(verb.size(), line.size() - verb.size() - tail.size()));
}

std::string_view FolderOf(std::string_view path)
{
    const size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(0, slash);
}

// The script read as cmd reads it; returns the folder it removes (empty when none).
constexpr std::string_view kPing = "C:\\windows\\system32\\ping.exe";

std::string CheckScript(const std::string& script, SelfDeleteForm form, std::string_view exe, std::string_view self)
{
    const std::vector<std::string_view> lines = Lines(script);
    FUZZ_CHECK(lines.size() == 6 || lines.size() == 8);
    FUZZ_CHECK(lines[0] == "cd\\" && lines[1] == ":delexe" &&
               lines[2] == "\"" + std::string(kPing) + "\" -n 1 127.0.0.1");
    FUZZ_CHECK(PathOf(lines[3], "del ", "") == std::string(exe));
    FUZZ_CHECK(PathOf(lines[4], "if exist ", " goto :delexe") == std::string(exe));
    FUZZ_CHECK(PathOf(lines.back(), "del ", "") == std::string(self));
    const std::string_view folder = FolderOf(exe);
    const bool driveRoot = folder.size() == 2 && folder[1] == ':';
    FUZZ_CHECK(lines.size() == (form == SelfDeleteForm::Long && !driveRoot ? 8u : 6u));
    if (lines.size() != 8)
        return {};
    const std::optional<std::string> removed = PathOf(lines[5], "del ", " /Q /F /A");
    FUZZ_CHECK(removed && PathOf(lines[6], "rd ", "") == removed);
    FUZZ_CHECK(*removed == std::string(folder));
    return *removed;
}

void CheckBytes(std::string_view exe, std::string_view self, long nFiles)
{
    FUZZ_CHECK(IsBatchSafePath(exe) == IsSafe(exe));
    if (IsSafe(exe)) {
        FUZZ_CHECK(Unquote(QuoteForBatch(exe)) == std::string(exe));
        FUZZ_CHECK(IsScriptReadablePath(exe, false, true));
        FUZZ_CHECK(!IsScriptReadablePath(exe, true, true));
        bool ascii = true;
        for (char c : exe)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        FUZZ_CHECK(IsScriptReadablePath(exe, false, false) == ascii);
    } else {
        FUZZ_CHECK(!IsScriptReadablePath(exe, false, true));
    }
    const SelfDeleteForm form = ChooseSelfDeleteForm(nFiles);
    FUZZ_CHECK(form == (nFiles <= 1 ? SelfDeleteForm::Long : SelfDeleteForm::Short));
    // The folder as the launcher passes it for a path whose bytes are all single-byte characters.
    const std::string_view folder = FolderOf(exe);
    for (SelfDeleteForm f : {SelfDeleteForm::Short, SelfDeleteForm::Long}) {
        const std::optional<std::string> script = BuildSelfDeleteScript(f, exe, folder, self, kPing);
        const bool folderSafe = f == SelfDeleteForm::Short || IsSafe(folder);
        FUZZ_CHECK(script.has_value() == (IsSafe(exe) && IsSafe(self) && folderSafe));
        if (script)
            CheckScript(*script, f, exe, self);
    }
}

// GBK's lead bytes: 81 to FE.
AnsiLeadBytes GbkLeadBytes()
{
    AnsiLeadBytes lead;
    for (unsigned b = 0x81; b <= 0xFE; ++b)
        lead.set(b);
    return lead;
}

void CheckGbk(const CCodePage936& cp, std::wstring_view exe, std::wstring_view self)
{
    const AnsiLeadBytes gbk = GbkLeadBytes();
    const std::optional<std::string> exeBytes = cp.Encode(exe);
    const std::optional<std::string> selfBytes = cp.Encode(self);
    if (!exeBytes || !selfBytes)
        return;
    const size_t slash = exe.rfind(L'\\');
    const std::wstring folder(slash == std::wstring_view::npos ? exe : exe.substr(0, slash));
    // The folder is cut from the text, not from its bytes (a GBK trail byte may be 0x5C), and the
    // script names it character for character.
    FUZZ_CHECK(ScriptFolderOf(exe) == folder);
    const std::optional<std::string> folderBytes = cp.Encode(ScriptFolderOf(exe));
    FUZZ_CHECK(folderBytes.has_value());
    // A path whose characters are all allowed stays allowed in GBK: cmd reads the code page's
    // double-byte characters whole, so a trail byte of 0x7C is no "|".
    const bool exeSafe = IsSafeText(exe), selfSafe = IsSafeText(self);
    FUZZ_CHECK(IsBatchSafePath(*exeBytes, gbk) == exeSafe);
    FUZZ_CHECK(IsBatchSafePath(*selfBytes, gbk) == selfSafe);
    if (!exeSafe || !selfSafe || !IsSafeText(folder))
        return;
    const std::optional<std::string> script =
        BuildSelfDeleteScript(SelfDeleteForm::Long, *exeBytes, *folderBytes, *selfBytes, kPing, gbk);
    FUZZ_CHECK(script.has_value());
    const std::optional<std::wstring> text = cp.Decode(*script);
    FUZZ_CHECK(text.has_value());
    const bool driveRoot = folder.size() == 2 && folder[1] == L':';
    if (!driveRoot) {
        std::wstring quoted = L"\"";
        for (wchar_t c : folder) {
            quoted += c;
            if (c == L'%')
                quoted += L'%';
        }
        quoted += L"\"";
        FUZZ_CHECK(text->find(L"\r\ndel " + quoted + L" /Q /F /A\r\nrd " + quoted + L"\r\n") != std::wstring::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CCodePage936 cp;
    FUZZ_CHECK(cp.Usable());
    fuzz::CFields fields(data, size);
    const std::string_view exeBytes = fields.NextBytes();
    const std::string_view selfBytes = fields.NextBytes();
    const long nFiles = static_cast<long>(fuzz::DecimalOf(fields.NextBytes()));

    CheckBytes(exeBytes, selfBytes, nFiles);
    CheckGbk(cp, fuzz::WideOf(exeBytes), fuzz::WideOf(selfBytes));
    return 0;
}
