// LinkInfo <file.lnk>: prints what the shell link object reads from a shortcut, one "name=value"
// line each, in UTF-8 (target, arguments, description, icon, icon_index, workdir). Exit code 1
// when the file cannot be loaded.
#include "LinkReader.h"

#include <cstdio>

namespace {

void PrintUtf8(const char* name, const std::wstring& value)
{
    char buffer[4096];
    int cb = ::WideCharToMultiByte(CP_UTF8, 0, value.c_str(), -1, buffer, sizeof(buffer), nullptr, nullptr);
    std::printf("%s=%s\n", name, cb > 0 ? buffer : "");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    if (FAILED(::CoInitialize(nullptr)))
        return 1;
    LinkFields fields;
    const bool bRead = ReadLink(argv[1], fields);
    if (bRead) {
        PrintUtf8("target", fields.target);
        PrintUtf8("arguments", fields.arguments);
        PrintUtf8("description", fields.description);
        PrintUtf8("icon", fields.iconPath);
        std::printf("icon_index=%d\n", fields.iconIndex);
        PrintUtf8("workdir", fields.workingDirectory);
    }
    std::fflush(stdout);
    ::CoUninitialize();
    return bRead ? 0 : 1;
}
