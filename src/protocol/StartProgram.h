// Starting a further launcher (or another program) as a new process, without arguments.
#pragma once

// pszPath null: the running executable. Nothing is waited for and nothing reported; false only
// tells a caller that wants to know that no process was created.
bool StartProgram(const wchar_t* pszPath = nullptr);
