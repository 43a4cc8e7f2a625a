// The DisableDays value of the launcher's registry key, written once by the installing process.
#pragma once

#include "store/DisableDaysRules.h"

// Draws the weekdays from the current UTC milliseconds and the C runtime's unseeded rand() and
// stores them; false when the key cannot be opened or written.
bool WriteDisableDays();
