/*
 * Turns a millisecond count and two random numbers into three weekday bytes, the second differing
 * from the other two.
 */
#include "store/DisableDaysRules.h"

DisableDaysValue ComputeDisableDays(unsigned ms, int r1, int r2) noexcept
{
    const uint32_t a = (static_cast<uint32_t>(r1) + 7u - ms) % 7u;
    uint32_t b = (static_cast<uint32_t>(r2) + 7u - ms) % 7u;
    uint32_t c = ms % 7u;
    // Adding 6 steps back one day modulo 7: 3 becomes 2, and 0 becomes 6.
    if (c == a)
        c = (c + 6u) % 7u;
    if (b == a)
        b = (b + 1u) % 7u;
    return {static_cast<uint8_t>(b), static_cast<uint8_t>(a), static_cast<uint8_t>(c), 0};
}
