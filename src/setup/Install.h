// Installation of the running executable into the install folder, with its shortcuts.
#pragma once

// Copies the running executable into the install folder (replacing an installed copy of the same
// name unless that one is running), writes the three shortcuts and starts the installed copy.
// Always true: nothing of it is reported to the user.
bool Install();
