// The favourite's file: its name, kept inside the Favorites folder whatever the page's title is,
// and the Internet Shortcut text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kFavoriteNameChars = 127;
inline constexpr size_t kFavoritePathChars = 259;

// A name that is one valid file name: no path separators or other characters files may not
// carry, no control characters, no leading blanks, no trailing dots or blanks, not a device name
// (CON, NUL, COM1, LPT³ and the like, also with an extension), at most nMaxChars characters.
// Empty when nothing of the text is left.
std::wstring FavoriteFileName(std::wstring_view proposed, size_t nMaxChars = kFavoriteNameChars);

// folder + "\" + name + ".url", the name made a file name and shortened so the whole path stays
// within kFavoritePathChars (an empty name gives ".url"); empty when the folder leaves no room.
std::wstring FavoritePath(std::wstring_view folder, std::wstring_view name);

// The address as it goes into the file: one line, control characters (line breaks among them)
// removed, so that a page cannot add lines or sections of its own.
std::wstring ShortcutAddress(std::wstring_view url);

// The seven lines of the Internet Shortcut, CR LF after each, with the address in both places.
std::wstring InternetShortcutText(std::wstring_view url);
