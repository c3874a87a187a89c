// The plain text of a part of a document, as the clipboard's Unicode text carries it: paragraphs
// separated by CR LF; a list marker as its text and a tab; a table row by row, each row ending in
// CR LF, its cells separated by tabs (the paragraphs of one cell joined by spaces, so a row stays
// one line and pastes into a spreadsheet as one row); pictures and rules give no text.
#pragma once
#include <string>

#include "richtext/writers/byte_sink.h"
#include "richtext/writers/document_range.h"

namespace jov::richtext {

std::u16string plainText(const Document& document, const DocumentRange& range);

// The same as UTF-16 little-endian bytes, without a terminating zero.
void writePlainText(const Document& document, const DocumentRange& range, ByteSink& sink);

// The same as UTF-16 little-endian bytes followed by a zero unit, as the clipboard's Unicode text
// takes them.
std::string unicodeClipboardText(const Document& document, const DocumentRange& range);

}  // namespace jov::richtext
