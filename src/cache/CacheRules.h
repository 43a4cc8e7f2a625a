// Which cached addresses are the game's loader.
#pragma once

#include <string>
#include <string_view>

// The source address of a cached copy of the game's loader: it contains
// "WMainLoader.swf?username=" in any letter case.
bool IsLoaderCacheAddress(std::wstring_view address) noexcept;
