// Reads our own "RichView Format" (see rvf_format.h) back into a document: its styles are matched
// against the sheet (an equal style is reused, a missing one appended) and its items appended to
// the document. Malformed input is refused whole, leaving document and sheet as they were.
#pragma once
#include <cstddef>
#include <string_view>

#include "richtext/document/document.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

enum class RvfError : uint8_t {
    None,
    BadHeader,    // not our format, or a version we do not know
    Truncated,    // the data ends inside a record
    BadValue,     // a count, style number or enumeration out of range
    TooDeep,      // tables or notes nested deeper than we accept
    TrailingData, // bytes after the document
};

struct RvfReadResult {
    RvfError error = RvfError::None;
    size_t offset = 0;  // where the fault was found
    bool ok() const { return error == RvfError::None; }
};

RvfReadResult readRvf(std::string_view bytes, Document& into, StyleSheet& sheet);

// The clipboard block: checks the 4-byte length prefix, then reads what it announces.
RvfReadResult readRvfClipboardBlock(std::string_view block, Document& into, StyleSheet& sheet);

}  // namespace jov::richtext
