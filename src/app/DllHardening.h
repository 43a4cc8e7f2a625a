// Start-up hardening of the library search: the launcher runs elevated, often from a folder a
// normal user can write to, so nothing may be loaded by name from there.
#pragma once

// Loads by name from the system folder only (the process's own folder and the current directory are
// no longer searched). Call before anything is loaded by name.
void RestrictDllSearch();
