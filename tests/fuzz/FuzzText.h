// What the fuzz targets share: reading the input bytes as the texts the launcher receives, and a
// property check that stops the run with a message and an artifact.
//
// Wide texts are Windows' 16-bit code units. The bytes are read as UTF-8 so that seeds stay
// readable, leniently: a surrogate encoded on its own (ED A0 80) gives that lone unit, and any
// byte that starts no valid sequence gives the unit of its own value, so every unit below 0x100
// and every lone surrogate can occur. Fields are separated by a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "FUZZ PROPERTY FAILED at %s:%d: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond)                                \
    do {                                                \
        if (!(cond))                                    \
            ::fuzz::Fail(#cond, __FILE__, __LINE__);    \
    } while (0)

inline void AppendUnitsOf(char32_t cp, std::wstring& out)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<wchar_t>(cp);
    }
}

inline std::wstring WideOf(std::string_view bytes)
{
    std::wstring out;
    size_t i = 0;
    auto cont = [&](size_t k) { return i + k < bytes.size() && (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80; };
    auto at = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k]) & 0x3F); };
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t cp = b;
        size_t n = 1;
        if (b >= 0xC2 && b <= 0xDF && cont(1)) {
            cp = (static_cast<char32_t>(b & 0x1F) << 6) | at(1);
            n = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
            cp = (static_cast<char32_t>(b & 0x0F) << 12) | (at(1) << 6) | at(2);
            n = cp >= 0x800 ? 3 : 1;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            cp = (static_cast<char32_t>(b & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
            n = cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 1;
        }
        if (n == 1)
            cp = b;
        AppendUnitsOf(cp, out);
        i += n;
    }
    return out;
}

// The input cut at zero bytes; fields past the input are empty.
class CFields {
public:
    CFields(const uint8_t* data, size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}

    std::string_view NextBytes()
    {
        const size_t zero = m_rest.find('\0');
        const std::string_view field = m_rest.substr(0, zero);
        m_rest = zero == std::string_view::npos ? std::string_view() : m_rest.substr(zero + 1);
        return field;
    }
    std::wstring NextWide() { return WideOf(NextBytes()); }
    // A small number from the field's bytes (little-endian, at most eight of them).
    uint64_t NextNumber()
    {
        uint64_t value = 0;
        const std::string_view field = NextBytes();
        for (size_t i = 0; i < field.size() && i < 8; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(field[i])) << (8 * i);
        return value;
    }
    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

// ASCII lower case, as host names compare.
inline std::wstring AsciiLower(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return out;
}

}  // namespace fuzz
