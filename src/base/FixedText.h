// Composing texts into fixed character buffers without ever writing past them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

// Writes the parts one after another into out (cap characters, terminator included). When the
// whole does not fit, out becomes empty and the result is false: a cut path or address would name
// something else.
bool ComposeFitting(wchar_t* out, size_t cap, std::initializer_list<std::wstring_view> parts) noexcept;

// Copies as much of text as fits (cap - 1 characters) and terminates; for values whose buffers
// truncate by design.
void CopyTruncated(wchar_t* out, size_t cap, std::wstring_view text) noexcept;

// The text of a terminated buffer.
std::wstring_view TextOf(const wchar_t* buffer, size_t cap) noexcept;
