/*
 * Decodes PNG data of 8-bit RGB or RGBA, not interlaced, into top-down 0xAARRGGBB pixels without a
 * system codec. DecodeSkinPng walks the chunks, checks their CRCs and joins the IDAT bodies;
 * InflateZlib unpacks these to exactly the size the header implies, Unfilter restores the row
 * bytes in place, and the channels are then packed into pixels. CInflater does the unpacking,
 * drawing bits from CBitReader and symbols from CHuffman tables. A failed check at any stage gives
 * an empty result and not part of a picture. The picture's size is limited before memory is
 * reserved from it.
 */
#include "ui/SkinPngRules.h"

#include "ui/SkinPixels.h"

#include <algorithm>
#include <array>

namespace {

// Deflate (RFC 1951) read one bit at a time; the skin's pictures are a few kilobytes each.
class CBitReader {
public:
    // Keeps only the pointer, so the data must outlive the reader.
    CBitReader(const std::uint8_t* data, std::size_t size) noexcept : m_data(data), m_size(size) {}

    // count bits (at most 16), least significant first; false past the end.
    bool Read(unsigned count, std::uint32_t& value) noexcept
    {
        // Bytes are fetched only when needed, so fewer than 8 bits stay buffered after a
        // successful read. With count at most 16 the buffer never holds more than 23 bits.
        while (m_nBits < count) {
            if (m_pos >= m_size)
                return false;
            m_bits |= static_cast<std::uint32_t>(m_data[m_pos++]) << m_nBits;
            m_nBits += 8;
        }
        // A count of 0 gives 0 and consumes nothing, which Codes relies on for symbols without
        // extra bits.
        value = m_bits & ((1u << count) - 1);
        m_bits >>= count;
        m_nBits -= count;
        return true;
    }

    // What is discarded is just the unread rest of the current byte, since later bytes have not
    // been fetched yet.
    void DropToByte() noexcept
    {
        m_bits = 0;
        m_nBits = 0;
    }

    // Goes past the bit buffer, so DropToByte has to come first or buffered bits would be read out
    // of order.
    bool Byte(std::uint8_t& value) noexcept
    {
        if (m_pos >= m_size)
            return false;
        value = m_data[m_pos++];
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::uint32_t m_bits = 0;
    unsigned m_nBits = 0;
};

// The longest code Deflate allows; arrays indexed by length have one element more, as length 0
// means an unused symbol.
constexpr unsigned kMaxCodeBits = 15;

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
class CHuffman {
public:
    // False for lengths that promise more codes than there are (an incomplete code is allowed:
    // a code it leaves out fails when it is met).
    bool Build(const std::uint8_t* lengths, unsigned nSymbols) noexcept
    {
        m_counts.fill(0);
        for (unsigned s = 0; s < nSymbols; ++s)
            ++m_counts[lengths[s]];
        // left counts the codes still free at each length and doubles with every added bit.
        // Lengths 1, 2, 2 give 1 and then 0, a complete code; three codes of length 1 give 2 - 3 =
        // -1 and are refused.
        int left = 1;
        for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
            left = left * 2 - m_counts[len];
            if (left < 0)
                return false;
        }
        // offsets holds where the symbols of each length begin. For symbols 0, 1, 2 with lengths
        // 2, 1, 2 the starts are 0 and 1, and m_symbols becomes 1, 0, 2.
        std::array<std::uint16_t, kMaxCodeBits + 1> offsets{};
        for (unsigned len = 1; len < kMaxCodeBits; ++len)
            offsets[len + 1] = static_cast<std::uint16_t>(offsets[len] + m_counts[len]);
        for (unsigned s = 0; s < nSymbols; ++s) {
            if (lengths[s] != 0)
                m_symbols[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }
        return true;
    }

    // The next symbol, or -1 for a code the table does not have or the end of the data.
    int Decode(CBitReader& in) const noexcept
    {
        // first is the lowest code of the current length and index the place of its symbol. In the
        // table 1, 0, 2 above, the bits 1, 1 miss at length 1, then give code 3 with first 2 and
        // index 1, so m_symbols[2], symbol 2.
        int code = 0, first = 0, index = 0;
        for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
            std::uint32_t bit = 0;
            // Huffman codes arrive with their highest bit first, unlike the number fields, so they
            // cannot be taken with one longer Read.
            if (!in.Read(1, bit))
                return -1;
            code |= static_cast<int>(bit);
            const int count = m_counts[len];
            if (code - first < count)
                return m_symbols[static_cast<std::size_t>(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    std::array<std::uint16_t, kMaxCodeBits + 1> m_counts{};
    // 288 is the size of the fixed literal alphabet, the largest table built here.
    std::array<std::uint16_t, 288> m_symbols{};
};

// Entry i belongs to symbol 257 + i: the base length plus the value of the extra bits. Symbol 266
// has base 13 and one extra bit, so it stands for 13 or 14.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The same scheme for distances, indexed by the symbol itself: symbol 5 has base 7 and one extra
// bit, so 7 or 8.
constexpr std::uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of its code-length code. Those seldom
// needed come last, so a block can leave them out and they stay 0.
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Unpacks a series of Deflate blocks into m_out, which is also the history that back references
// copy from. It must therefore be empty at the start and hold nothing but this stream's output.
class CInflater {
public:
    CInflater(CBitReader& in, std::vector<std::uint8_t>& out, std::size_t nLimit) noexcept
            : m_in(in), m_out(out), m_nLimit(nLimit)
    {
    }

    bool Run()
    {
        for (;;) {
            std::uint32_t last = 0, type = 0;
            if (!m_in.Read(1, last) || !m_in.Read(2, type))
                return false;
            // Type 3 is reserved and fails.
            const bool ok = type == 0 ? Stored() : type == 1 ? Fixed() : type == 2 ? Dynamic() : false;
            if (!ok)
                return false;
            if (last)
                return true;
        }
    }

private:
    bool Put(std::uint8_t value)
    {
        // The limit stops data that would unpack to more than the caller expects, before the
        // vector grows beyond it.
        if (m_out.size() >= m_nLimit)
            return false;
        m_out.push_back(value);
        return true;
    }

    bool Stored()
    {
        // The length of a stored block begins at the next whole byte after the block header.
        m_in.DropToByte();
        std::uint8_t b[4] = {};
        for (std::uint8_t& v : b) {
            if (!m_in.Byte(v))
                return false;
        }
        const unsigned len = b[0] | (b[1] << 8);
        // The length is followed by its complement: 0x0005 goes with 0xFFFA, and the two XOR to
        // 0xFFFF.
        if ((len ^ (b[2] | (b[3] << 8))) != 0xFFFF)
            return false;
        for (unsigned i = 0; i < len; ++i) {
            std::uint8_t v = 0;
            if (!m_in.Byte(v) || !Put(v))
                return false;
        }
        return true;
    }

    bool Fixed()
    {
        std::uint8_t lengths[288 + 30];
        // Symbols 286 and 287 take part in the fixed code only to complete it; Codes refuses them
        // as lengths.
        for (unsigned s = 0; s < 288; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        for (unsigned s = 288; s < 288 + 30; ++s)
            lengths[s] = 5;
        CHuffman literals, distances;
        return literals.Build(lengths, 288) && distances.Build(lengths + 288, 30) && Codes(literals, distances);
    }

    bool Dynamic()
    {
        std::uint32_t nLiterals = 0, nDistances = 0, nLengthCodes = 0;
        if (!m_in.Read(5, nLiterals) || !m_in.Read(5, nDistances) || !m_in.Read(4, nLengthCodes))
            return false;
        // The fields hold the counts less their minimum. Five bits could reach 288 and 32, more
        // than the alphabets have, hence the check that follows.
        nLiterals += 257;
        nDistances += 1;
        nLengthCodes += 4;
        if (nLiterals > 286 || nDistances > 30)
            return false;
        std::uint8_t lengths[286 + 30] = {};
        for (unsigned i = 0; i < nLengthCodes; ++i) {
            std::uint32_t len = 0;
            if (!m_in.Read(3, len))
                return false;
            lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(len);
        }
        CHuffman lengthCode;
        if (!lengthCode.Build(lengths, 19))
            return false;
        // lengthCode has its own tables by now, so the array can be used again for the block's
        // real lengths.
        std::fill(std::begin(lengths), std::end(lengths), std::uint8_t{0});
        // Literal and distance lengths form one sequence, and a repeat may run from the first
        // group into the second, so they are split only afterwards.
        for (unsigned i = 0; i < nLiterals + nDistances;) {
            const int symbol = lengthCode.Decode(m_in);
            if (symbol < 0)
                return false;
            if (symbol < 16) {
                lengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint32_t repeat = 0;
            std::uint8_t value = 0;
            // 16 repeats the previous length 3 to 6 times and so cannot come first; 17 writes 3 to
            // 10 zeros and 18 writes 11 to 138.
            if (symbol == 16) {
                if (i == 0 || !m_in.Read(2, repeat))
                    return false;
                value = lengths[i - 1];
                repeat += 3;
            } else if (symbol == 17) {
                if (!m_in.Read(3, repeat))
                    return false;
                repeat += 3;
            } else {
                if (!m_in.Read(7, repeat))
                    return false;
                repeat += 11;
            }
            // Checked before writing, so a repeat cannot run past the announced lengths or the
            // array.
            if (i + repeat > nLiterals + nDistances)
                return false;
            while (repeat-- > 0)
                lengths[i++] = value;
        }
        if (lengths[256] == 0)  // no end of block
            return false;
        CHuffman literals, distances;
        return literals.Build(lengths, nLiterals) && distances.Build(lengths + nLiterals, nDistances) &&
               Codes(literals, distances);
    }

    // Below 256 a symbol is a byte, 256 ends the block, and a higher one starts a copy of earlier
    // output, its length first and its distance after.
    bool Codes(const CHuffman& literals, const CHuffman& distances)
    {
        for (;;) {
            const int symbol = literals.Decode(m_in);
            if (symbol < 0)
                return false;
            if (symbol < 256) {
                if (!Put(static_cast<std::uint8_t>(symbol)))
                    return false;
                continue;
            }
            if (symbol == 256)
                return true;
            const int lengthIndex = symbol - 257;
            if (lengthIndex >= 29)
                return false;
            std::uint32_t extra = 0;
            if (!m_in.Read(kLengthExtra[lengthIndex], extra))
                return false;
            const std::size_t length = kLengthBase[lengthIndex] + extra;
            const int distanceIndex = distances.Decode(m_in);
            if (distanceIndex < 0 || distanceIndex >= 30 || !m_in.Read(kDistanceExtra[distanceIndex], extra))
                return false;
            const std::size_t distance = kDistanceBase[distanceIndex] + extra;
            // A reference may not reach back before the first byte of output.
            if (distance > m_out.size())
                return false;
            // Copied byte by byte because source and target may overlap: distance 1 and length 5
            // repeat the last byte five times. The output grows with each Put, so the same
            // expression moves on to the next source byte.
            for (std::size_t k = 0; k < length; ++k) {
                if (!Put(m_out[m_out.size() - distance]))
                    return false;
            }
        }
    }

    CBitReader& m_in;
    std::vector<std::uint8_t>& m_out;
    std::size_t m_nLimit;
};

// Two running sums modulo 65521, the one in b adding up the values of the other. The single byte
// 97 gives 98 in both, so 0x00620062.
std::uint32_t Adler32(const std::vector<std::uint8_t>& data) noexcept
{
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Each entry is the CRC step for one byte value, worked out bit by bit, lowest bit first, so that
// Crc32 needs one lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() noexcept
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) noexcept
{
    // The register starts with all bits set and is inverted at the end, as PNG's CRC demands.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG and zlib store numbers with the high byte first: 0, 0, 1, 0 is 256.
std::uint32_t BigEndian32(const std::uint8_t* p) noexcept
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

struct CHeader {
    std::uint32_t width;
    std::uint32_t height;
    unsigned nChannels;  // 3 (RGB) or 4 (RGBA)
};

std::optional<CHeader> ReadHeader(const std::uint8_t* p, std::uint32_t length) noexcept
{
    // Comes first because the reads below go up to p[12].
    if (length != 13)
        return std::nullopt;
    const std::uint32_t width = BigEndian32(p);
    const std::uint32_t height = BigEndian32(p + 4);
    const std::uint8_t depth = p[8], colour = p[9], compression = p[10], filter = p[11], interlace = p[12];
    // Refuses a side of 0 as well as one that is too long, so the sizes later computed from the
    // header stay bounded.
    if (width > kMaxSkinPngSide || height > kMaxSkinPngSide || !IsAcceptedPictureSize(width, height))
        return std::nullopt;
    if (depth != 8 || (colour != 2 && colour != 6) || compression != 0 || filter != 0 || interlace != 0)
        return std::nullopt;
    return CHeader{width, height, colour == 6 ? 4u : 3u};
}

// Picks whichever of left, up and upper left is nearest to a + b - c; ties go to left, then up.
// For 10, 20 and 12 the target is 18, so up, 20, is chosen.
std::uint8_t Paeth(int a, int b, int c) noexcept
{
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes each row's filter in place; false for an unknown filter type.
bool Unfilter(std::vector<std::uint8_t>& raw, const CHeader& header) noexcept
{
    // At 8 bits a channel is one byte, so the channel count is also the distance to the same
    // channel of the pixel on the left.
    const std::size_t bpp = header.nChannels;
    const std::size_t stride = header.width * bpp;
    for (std::uint32_t y = 0; y < header.height; ++y) {
        // Each row is stored as one filter byte followed by stride bytes of pixels.
        std::uint8_t* row = raw.data() + y * (stride + 1);
        const std::uint8_t* prev = y > 0 ? row - (stride + 1) + 1 : nullptr;
        const std::uint8_t type = row[0];
        std::uint8_t* x = row + 1;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours outside the picture count as 0. Working from the top left in place means
            // that those inside are already restored, as the filters require.
            const int left = i >= bpp ? x[i - bpp] : 0;
            const int up = prev ? prev[i] : 0;
            const int upLeft = prev && i >= bpp ? prev[i - bpp] : 0;
            switch (type) {
            case 0:
                break;
            case 1:
                // The cast wraps modulo 256, as the filters are defined: 250 + 10 becomes 4.
                x[i] = static_cast<std::uint8_t>(x[i] + left);
                break;
            case 2:
                x[i] = static_cast<std::uint8_t>(x[i] + up);
                break;
            case 3:
                // The sum is formed as int, so it keeps its ninth bit: 200 and 100 average to 150.
                x[i] = static_cast<std::uint8_t>(x[i] + (left + up) / 2);
                break;
            case 4:
                x[i] = static_cast<std::uint8_t>(x[i] + Paeth(left, up, upLeft));
                break;
            default:
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> InflateZlib(const std::uint8_t* data, std::size_t size, std::size_t nExpected)
{
    // Two header bytes and four checksum bytes are the least a stream can have.
    if (!data || size < 6)
        return std::nullopt;
    const unsigned cmf = data[0], flg = data[1];
    // Demands Deflate with a window of at most 32 KB, a header divisible by 31 and no preset
    // dictionary. 0x78 0x9C passes: 30876 is 31 * 996.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20) != 0)
        return std::nullopt;
    CBitReader in(data + 2, size - 2);
    std::vector<std::uint8_t> out;
    out.reserve(nExpected);
    // Run stops at more than nExpected bytes, and the comparison refuses fewer, so Unfilter can
    // index the rows without checks of its own.
    if (!CInflater(in, out, nExpected).Run() || out.size() != nExpected)
        return std::nullopt;
    // The checksum starts at the next whole byte after the last block.
    in.DropToByte();
    std::uint8_t sum[4] = {};
    for (std::uint8_t& v : sum) {
        if (!in.Byte(v))
            return std::nullopt;
    }
    if (BigEndian32(sum) != Adler32(out))
        return std::nullopt;
    return out;
}

std::optional<CSkinPng> DecodeSkinPng(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < sizeof(kSignature) || !std::equal(std::begin(kSignature), std::end(kSignature), data))
        return std::nullopt;
    std::optional<CHeader> header;
    std::vector<std::uint8_t> compressed;
    bool bEnd = false;
    for (std::size_t pos = sizeof(kSignature); !bEnd;) {
        // 12 bytes are the length, type and CRC around a chunk's body. pos never passes size, so
        // the subtraction cannot wrap.
        if (size - pos < 12)
            return std::nullopt;
        const std::uint32_t length = BigEndian32(data + pos);
        // Compared with what is left instead of being added to pos, so a huge length cannot
        // overflow the test.
        if (length > size - pos - 12)
            return std::nullopt;
        const std::uint8_t* type = data + pos + 4;
        const std::uint8_t* body = type + 4;
        // The CRC covers type and body but not the length field.
        if (Crc32(type, length + 4) != BigEndian32(body + length))
            return std::nullopt;
        const auto is = [type](const char* name) { return std::equal(type, type + 4, name); };
        // IHDR has to be the first chunk. A second one falls through to the test for unknown
        // critical chunks and is refused.
        if (!header) {
            if (!is("IHDR") || !(header = ReadHeader(body, length)))
                return std::nullopt;
        } else if (is("IDAT")) {
            // The zlib stream may be cut between chunks at any byte, so the pieces are joined
            // before unpacking.
            compressed.insert(compressed.end(), body, body + length);
        } else if (is("IEND")) {
            bEnd = true;
        } else if ((type[0] & 0x20) == 0 && !is("PLTE")) {
            // A lower-case first letter marks an optional chunk, which is skipped; so is PLTE,
            // only a suggestion for RGB and RGBA pictures.
            return std::nullopt;  // a critical chunk this reader does not know
        }
        pos += 12 + static_cast<std::size_t>(length);
    }
    const std::size_t stride = static_cast<std::size_t>(header->width) * header->nChannels;
    // Every row brings its filter byte: 3 x 2 pixels in RGBA need (12 + 1) * 2 = 26 bytes. Without
    // any IDAT the input is empty and is refused.
    std::optional<std::vector<std::uint8_t>> raw =
        InflateZlib(compressed.data(), compressed.size(), (stride + 1) * header->height);
    if (!raw || !Unfilter(*raw, *header))
        return std::nullopt;
    CSkinPng png;
    png.width = header->width;
    png.height = header->height;
    png.argb.resize(static_cast<std::size_t>(header->width) * header->height);
    for (std::uint32_t y = 0; y < header->height; ++y) {
        // The last + 1 steps over the row's filter byte.
        const std::uint8_t* p = raw->data() + y * (stride + 1) + 1;
        std::uint32_t* out = png.argb.data() + static_cast<std::size_t>(y) * header->width;
        for (std::uint32_t x = 0; x < header->width; ++x, p += header->nChannels) {
            // RGB pictures have no alpha channel, so their pixels become fully opaque.
            const std::uint32_t alpha = header->nChannels == 4 ? p[3] : 255;
            out[x] = (alpha << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                     (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        }
    }
    return png;
}
