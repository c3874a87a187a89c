// Writes a part of a document as RTF, for the clipboard's "Rich Text Format": a font table and a
// colour table of what the part uses, character formatting per run, paragraph formatting per
// paragraph, links as HYPERLINK fields, pictures as hex, tables (nested ones too), lists as Word
// list tables with their marker text, page breaks and bookmarks. Text outside ASCII goes as \uN
// escapes with '?' for readers without Unicode. Lengths are pixels at 96 dpi: 15 twips each.
#pragma once
#include <string>

#include "common/color.h"
#include "richtext/style/style_sheet.h"
#include "richtext/writers/byte_sink.h"
#include "richtext/writers/document_range.h"

namespace jov::richtext {

// `colors` resolves system colours for the colour table; without it Windows' default colours
// serve. Window text is written as the automatic colour.
void writeRtf(const Document& document, const DocumentRange& range, const StyleSheet& sheet, ByteSink& sink,
              const ColorResolver* colors = nullptr);

// The same bytes followed by a zero byte, as the clipboard's "Rich Text Format" takes them, made in
// one string without copying the body.
std::string rtfClipboardText(const Document& document, const DocumentRange& range, const StyleSheet& sheet,
                             const ColorResolver* colors = nullptr);

}  // namespace jov::richtext
