// Folder trees for the deletion tests, with Unix symbolic links planted into them: under Wine a
// link made on the Unix side is what a Windows program meets as a link (made with /bin/ln, which a
// Wine program can start).
#pragma once

#include <windows.h>

#include <string>

// A fresh folder under parent (the temporary folder, inside the user's profile, when none is
// given), removed (from the Unix side) on destruction.
class CTestTree {
public:
    explicit CTestTree(const wchar_t* name, const wchar_t* parent = nullptr);
    ~CTestTree();
    const std::wstring& Root() const { return m_root; }
    std::wstring Path(const std::wstring& relative) const { return m_root + L"\\" + relative; }

    void MakeFolder(const std::wstring& relative) const;
    void MakeFile(const std::wstring& relative, const char* content = "data", DWORD dwAttributes = 0) const;
    // A symbolic link at relative pointing at target (a Windows path), planted from the Unix side.
    bool PlantLink(const std::wstring& relative, const std::wstring& target) const;

private:
    std::wstring m_root;
};

bool Exists(const std::wstring& path);
std::string ReadAll(const std::wstring& path);
// Starts a Unix program with arguments (each passed as one argument); -1 when it could not be
// started. It runs on by itself: wait for its effect.
int RunUnix(const char* program, std::initializer_list<std::string> args);
std::string UnixPath(const std::wstring& windowsPath);
