// Writes a part of a document in our own "RichView Format" (see rvf_format.h), with the text,
// paragraph and list styles it uses, so that a reader with another style sheet can rebuild it.
#pragma once
#include <string>

#include "richtext/style/style_sheet.h"
#include "richtext/writers/byte_sink.h"
#include "richtext/writers/document_range.h"

namespace jov::richtext {

// The format's bytes, without the clipboard's length prefix.
void writeRvf(const Document& document, const DocumentRange& range, const StyleSheet& sheet, ByteSink& sink);

// The clipboard block: a 4-byte little-endian length, then the bytes of writeRvf.
void writeRvfClipboardBlock(const Document& document, const DocumentRange& range, const StyleSheet& sheet,
                            ByteSink& sink);
// The same block in one string, made without copying the document's bytes.
std::string rvfClipboardBlock(const Document& document, const DocumentRange& range, const StyleSheet& sheet);

}  // namespace jov::richtext
