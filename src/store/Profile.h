// Reading and writing the values of Statistic.ini (section "Kavrin") with the profile functions.
#pragma once

#include "store/ProfileRules.h"

#include <cstdint>
#include <string>

// The value of key in the given file, read into its buffer size (longer values are cut there);
// a missing file or key gives the key's default.
std::wstring ReadProfileValue(const wchar_t* pszIniPath, ProfileKey key);
// The first write creates the file.
bool WriteProfileValue(const wchar_t* pszIniPath, ProfileKey key, const wchar_t* pszValue);

// Reads a counter, writes back its next value and returns that value.
uint32_t IncrementCounter(const wchar_t* pszIniPath, ProfileKey key);
// The same on the counters' file under the install folder (StatisticIniPath); 0 when that path
// cannot be built, and then nothing is written.
uint32_t IncrementStatisticCounter(ProfileKey key);
