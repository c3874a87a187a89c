// The plain text of a part of a document, as the clipboard's Unicode text carries it: paragraphs
// separated by CR LF; a list marker as its text and a tab; a table row by row, each row ending in
// CR LF, its cells separated by tabs (the paragraphs of one cell joined by spaces, so a row stays
// one line and pastes into a spreadsheet as one row); pictures and rules give no text. Given the
// style sheet, text and markers in a symbol font give the characters they show (Symbol's 0xB7 a
// bullet), not their glyph codes.
#pragma once
#include <string>

#include "richtext/style/style_sheet.h"
#include "richtext/writers/byte_sink.h"
#include "richtext/writers/document_range.h"

namespace jov::richtext {

std::u16string plainText(const Document& document, const DocumentRange& range, const StyleSheet* sheet = nullptr);

// Told where the text of each item went as the plain text is made: of `document` (the one asked
// for, or a table cell's, nested ones following their table), item `index` spans [start, end) of
// the output, a table's including its rows; a document's text ends at `end`.
class PlainTextOffsets {
public:
    virtual void item(const Document& document, size_t index, size_t start, size_t end) = 0;
    virtual void documentEnd(const Document& document, size_t end) = 0;

protected:
    ~PlainTextOffsets() = default;
};

// The plain text of `range` appended to `out`, telling `offsets` (when given) where each item went.
void appendPlainText(const Document& document, const DocumentRange& range, std::u16string& out,
                     PlainTextOffsets* offsets = nullptr, const StyleSheet* sheet = nullptr);

// The same as UTF-16 little-endian bytes, without a terminating zero.
void writePlainText(const Document& document, const DocumentRange& range, ByteSink& sink,
                    const StyleSheet* sheet = nullptr);

// The same as UTF-16 little-endian bytes followed by a zero unit, as the clipboard's Unicode text
// takes them.
std::string unicodeClipboardText(const Document& document, const DocumentRange& range,
                                 const StyleSheet* sheet = nullptr);

}  // namespace jov::richtext
