// Reads an RTF document and appends it to a Document, mapping its formatting onto the style
// sheet under the reading settings (reusing equal styles, appending the missing ones). Plain
// text without an RTF header loads as one paragraph. The reader does no I/O and never throws on
// bad input: it stops at the first fault it cannot repair and keeps everything read before it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "richtext/document/document.h"
#include "richtext/encoding/code_page.h"
#include "richtext/rtf/rtf_read_settings.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

enum class ReadStatus : uint8_t {
    Ok,
    UnbalancedClose,  // a closing brace with no group open (after the document's end, see below)
    UnexpectedEnd,    // the input ends inside an open group
    BadHex,           // \' not followed by two hexadecimal digits
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    size_t offset = 0;  // byte offset of the fault
    bool ok() const { return status == ReadStatus::Ok; }
};

const char* readStatusName(ReadStatus status);

// Appends `input` to `document`. Nothing after the brace that closes the outermost group is read;
// the rest is only scanned for a closing brace without an opening one, which gives
// UnbalancedClose (what was read stays). Groups nested deeper than kMaxGroupDepth are skipped.
ReadResult readRtf(std::string_view input, Document& document, StyleSheet& sheet, const ReadSettings& settings,
                   const CodePageConverter& converter);

inline ReadResult readRtf(std::span<const uint8_t> input, Document& document, StyleSheet& sheet,
                          const ReadSettings& settings, const CodePageConverter& converter) {
    return readRtf(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()), document, sheet,
                   settings, converter);
}

constexpr int kMaxGroupDepth = 10000;

}  // namespace jov::richtext
