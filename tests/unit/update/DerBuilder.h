// DER pieces built by hand for the signature readers' tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace der_builder {

using Bytes = std::vector<uint8_t>;

// One element in the shortest length form.
inline Bytes Der(uint8_t tag, const Bytes& value)
{
    // Handles values up to 65535 bytes, the most that two length bytes can express.
    Bytes out{tag};
    const size_t n = value.size();
    if (n < 0x80) {
        out.push_back(static_cast<uint8_t>(n));
    } else if (n < 0x100) {
        // 0x81 announces one length byte: 200 becomes 81 C8.
        out.push_back(0x81);
        out.push_back(static_cast<uint8_t>(n));
    } else {
        // 0x82 announces two, high byte first: 300 becomes 82 01 2C.
        out.push_back(0x82);
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>(n));
    }
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

// Joins elements without a header of their own; pass the result to Der to nest them.
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Value bytes only; Der with tag 0x06 turns them into a complete element.
inline const Bytes kSha256Oid = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
inline const Bytes kSha1Oid = {0x2B, 0x0E, 0x03, 0x02, 0x1A};

}  // namespace der_builder
