// The weekdays on which the automatic update check stays off, drawn once at installation so that
// not every machine asks the update server on the same days.
#pragma once

#include <array>
#include <cstdint>

// Bytes 0..2: three weekdays (0 Sunday .. 6 Saturday), byte 3: 0.
using DisableDaysValue = std::array<uint8_t, 4>;

// ms: milliseconds of the current UTC time; r1, r2: two successive values of the C runtime's
// rand(). The sums wrap in unsigned 32-bit arithmetic before the remainder, and the corrections
// keep B and C apart from A, so the value is never 0.
DisableDaysValue ComputeDisableDays(unsigned ms, int r1, int r2) noexcept;
