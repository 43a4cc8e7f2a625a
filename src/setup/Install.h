// Installation of the running executable into the install folder, with its shortcuts.
#pragma once

// Makes the install folder the administrators' own (moving aside whatever else stood there), copies
// the running executable into it (replacing an installed copy of the same name unless that one is
// running), and writes the three shortcuts and starts the installed copy only when that file is the
// running executable byte for byte. False, after a message saying what the user can do, when the
// folder or the copy cannot be had; then nothing is linked or started.
bool Install();
