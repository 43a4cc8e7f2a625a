// Texts received by WM_COPYDATA from another process: read within cbData only, whatever the
// alignment, and a text built for sending reads back unchanged.
// Input: the payload bytes as received.
#include "FuzzText.h"
#include "protocol/CopyDataRules.h"

#include <cstring>
#include <memory>

namespace {

// The text as the receiver should see it: units up to the first zero, refused beyond the maximum.
std::optional<std::u16string> Expected(const uint8_t* data, size_t size)
{
    if (size == 0 || size % 2 != 0)
        return std::nullopt;
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            break;
        text += unit;
    }
    if (text.size() > COPYDATA_MAX_TEXT_UNITS)
        return std::nullopt;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FUZZ_CHECK(!ReadCopyDataText(nullptr, size).has_value());
    // The payload at an odd address, ending exactly where the sender's buffer ends.
    std::unique_ptr<uint8_t[]> shifted(new uint8_t[size + 1]);
    if (size)
        std::memcpy(shifted.get() + 1, data, size);
    for (size_t cb : {size, size > 0 ? size - 1 : size_t{0}}) {
        const std::optional<std::u16string> expected = Expected(data, cb);
        const std::optional<std::u16string> read = ReadCopyDataText(data, cb);
        FUZZ_CHECK(read == expected);
        FUZZ_CHECK(ReadCopyDataText(shifted.get() + 1, cb) == expected);
        if (read) {
            const std::optional<std::vector<unsigned char>> bytes = BuildCopyDataBytes(*read);
            FUZZ_CHECK(bytes && bytes->size() == CopyDataByteCount(read->size()));
            FUZZ_CHECK(ReadCopyDataText(bytes->data(), bytes->size()) == read);
        }
    }

    // The input's units as a text to send.
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const std::optional<std::vector<unsigned char>> bytes = BuildCopyDataBytes(text);
    const bool sendable = text.size() <= COPYDATA_MAX_TEXT_UNITS && text.find(u'\0') == std::u16string::npos;
    FUZZ_CHECK(bytes.has_value() == sendable);
    if (bytes) {
        FUZZ_CHECK(bytes->size() == CopyDataByteCount(text.size()));
        FUZZ_CHECK(bytes->at(bytes->size() - 1) == 0 && bytes->at(bytes->size() - 2) == 0);
        FUZZ_CHECK(ReadCopyDataText(bytes->data(), bytes->size()) == text);
        // Without its terminator the text still reads whole.
        FUZZ_CHECK(text.empty() || ReadCopyDataText(bytes->data(), bytes->size() - 2) == text);
    }
    return 0;
}
