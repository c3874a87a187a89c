/*
 * Turns 8-bit text into UTF-16: single-byte pages through a table lookup, five East Asian
 * double-byte pages through iconv. A double-byte run goes to iconv whole first; if it is refused,
 * the run is walked again character by character, so that single bytes iconv lacks can take
 * Windows' values. A run that still fails leaves the output as it was, so the caller can retry it
 * with another page. Conversion handles are opened on first use, shared under a mutex and closed
 * by the destructor.
 */
#include "richtext/encoding/posix/iconv_code_page.h"

#include <iconv.h>

#include "richtext/encoding/single_byte_code_pages.h"

namespace jov::richtext {

namespace {

const char* iconvName(int codePage) {
    switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1361: return "JOHAB";
    default: return nullptr;
    }
}

// The ranges share no byte with those of windowsSingleByte, so the order of the two tests in
// decodeDoubleByte does not matter.
bool isLeadByte(int codePage, unsigned char byte) {
    switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936: case 949: case 950: return byte >= 0x81 && byte <= 0xFE;
    case 1361: return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) ||
                      (byte >= 0xE0 && byte <= 0xF9);
    default: return false;
    }
}

// Windows' value of a single (non-lead) byte that iconv refuses, or 0.
char16_t windowsSingleByte(int codePage, unsigned char byte) {
    switch (codePage) {
    case 932:
        if (byte == 0x80) return 0x0080;
        if (byte == 0xA0) return 0xF8F0;
        // For example 0xFE gives 0xF8F1 + 1 = 0xF8F2.
        if (byte >= 0xFD) return char16_t(0xF8F1 + (byte - 0xFD));
        return 0;
    case 936: return byte == 0xFF ? 0xF8F5 : 0;
    case 949: return byte == 0x80 ? 0x0080 : byte == 0xFF ? 0xF8F7 : 0;
    case 950: return byte == 0xFF ? 0xF8F8 : 0;
    case 1361:
        if (byte >= 0x80 && byte <= 0x83) return byte;
        if (byte >= 0xD4 && byte <= 0xD7) return char16_t(0xF8EC + (byte - 0xD4));
        if (byte == 0xDF) return 0xF8F0;
        if (byte >= 0xFA) return char16_t(0xF8F1 + (byte - 0xFA));
        return 0;
    default: return 0;
    }
}

}  // namespace

IconvCodePageConverter::~IconvCodePageConverter() {
    for (auto& [page, handle] : handles_) {
        // A null entry stands for a page that iconv could not open.
        if (handle) iconv_close(static_cast<iconv_t>(handle));
    }
}

bool IconvCodePageConverter::decode(int codePage, std::string_view bytes, std::u16string& out) const {
    if (const char16_t* upper = singleByteUpperHalf(codePage)) {
        const size_t start = out.size();
        out.resize(start + bytes.size());
        char16_t* target = out.data() + start;
        for (unsigned char byte : bytes) *target++ = byte < 0x80 ? char16_t(byte) : upper[byte - 0x80];
        return true;
    }
    // Only pages with a name get past here, so iconv_open is not handed a null name.
    if (iconvName(codePage)) return decodeDoubleByte(codePage, bytes, out);
    return false;
}

bool IconvCodePageConverter::decodeDoubleByte(int codePage, std::string_view bytes, std::u16string& out) const {
    const size_t start = out.size();
    if (iconvDecode(codePage, bytes, out)) return true;
    // iconv refused the run: go character by character, with Windows' values for single bytes.
    out.resize(start);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out.push_back(byte);
        } else if (isLeadByte(codePage, byte)) {
            // A lead byte that ends the run, or a pair iconv refuses, fails the whole run; what
            // was appended so far is cut off again.
            if (i + 1 >= bytes.size() || !iconvDecode(codePage, bytes.substr(i, 2), out)) {
                out.resize(start);
                return false;
            }
            ++i;
        } else if (char16_t value = windowsSingleByte(codePage, byte)) {
            out.push_back(value);
        } else if (!iconvDecode(codePage, bytes.substr(i, 1), out)) {
            out.resize(start);
            return false;
        }
    }
    return true;
}

bool IconvCodePageConverter::iconvDecode(int codePage, std::string_view bytes, std::u16string& out) const {
    // Held through the conversion too, because a handle carries state that two threads must not
    // mix.
    std::lock_guard lock(mutex_);
    auto [slot, inserted] = handles_.try_emplace(codePage, nullptr);
    if (inserted) {
        iconv_t handle = iconv_open("UTF-16LE", iconvName(codePage));
        // A failed open is kept as null, so later calls for the page return false without trying
        // again.
        slot->second = handle == iconv_t(-1) ? nullptr : handle;
    }
    if (!slot->second) return false;
    auto handle = static_cast<iconv_t>(slot->second);
    // Returns the handle to its initial state, since an earlier refused run may have left it
    // partway.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);

    const size_t start = out.size();
    // Every byte gives at most one UTF-16 unit in these pages; a few spare for safety.
    std::string buffer(bytes.size() * 2 + 8, '\0');
    char* input = const_cast<char*>(bytes.data());
    size_t inputLeft = bytes.size();
    char* output = buffer.data();
    size_t outputLeft = buffer.size();
    // Nothing has been appended to `out` yet, so a refusal leaves it unchanged.
    if (iconv(handle, &input, &inputLeft, &output, &outputLeft) == size_t(-1) || inputLeft != 0) return false;
    const size_t produced = buffer.size() - outputLeft;
    out.reserve(start + produced / 2);
    for (size_t i = 0; i + 1 < produced; i += 2) {
        // Low byte first, as UTF-16LE has it, whatever the machine's byte order: 0x42 0x30 gives
        // 0x3042.
        out.push_back(char16_t(static_cast<unsigned char>(buffer[i]) |
                               (static_cast<unsigned char>(buffer[i + 1]) << 8)));
    }
    return true;
}

}  // namespace jov::richtext
