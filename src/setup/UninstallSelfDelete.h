// The hidden script that deletes the launcher's executable once its process has ended.
#pragma once

#include <string>

// Writes the self-delete script for the executable into the temporary folder and starts it hidden
// at idle priority. Returns the script's path, or an empty text when no script was started (no
// path of the executable or the temporary folder can be written into it correctly).
std::wstring StartSelfDeleteScript(const std::wstring& exePath);

// The path's bytes in the ANSI code page as the script's console reads them; the short path when
// the long one does not survive that; nothing when neither does.
bool ScriptPathBytes(const std::wstring& path, std::string& bytes);

// Starts a script hidden, at idle priority, in cmd from the system folder, with the system folder
// as current folder and NoDefaultCurrentDirectoryInExePath=1 in its environment. False when no
// process was created.
bool StartHiddenAtIdle(const std::wstring& scriptPath);
