/*
 * Builds a document range's text as UTF-16 in one string, then hands it out as a string or as
 * little-endian bytes. appendDocument walks the range's pieces and calls appendTable for tables,
 * which calls appendDocument again for each cell's content, one level deeper. The output string,
 * the optional offset listener and the style sheet travel through this recursion in one Output, so
 * nested text lands in place and offsets count from the start of the same string.
 */
#include "richtext/writers/plain_text_writer.h"

#include <bit>

#include "richtext/encoding/symbol_fonts.h"

namespace jov::richtext {

namespace {

constexpr std::u16string_view kParagraphBreak = u"\r\n";

// Holds references and pointers into the caller's objects, so it must not outlive the call that
// made it.
struct Output {
    std::u16string& out;
    PlainTextOffsets* offsets;
    const StyleSheet* sheet;  // when given, text in a symbol font is copied as what it shows
};

void appendDocument(const Document& document, const DocumentRange& range, std::u16string_view paragraphBreak,
                    int depth, Output& to);

// The symbol font of a text style or a list marker's level, if the sheet tells it.
SymbolFont textFont(const StyleSheet* sheet, int styleNo) {
    // No sheet or a style number out of range means no symbol font.
    if (!sheet || styleNo < 0 || styleNo >= sheet->textCount()) return SymbolFont::None;
    const TextStyle& style = sheet->text(styleNo);
    return symbolFontOf(style.fontName, style.charset);
}

// Goes from marker to list style to level, checking each index before use; a marker that points
// nowhere counts as having no symbol font.
SymbolFont markerFont(const StyleSheet* sheet, const ListMarkerInfo& marker) {
    if (!sheet || marker.listNo < 0 || marker.listNo >= sheet->listCount()) return SymbolFont::None;
    const ListStyle& list = sheet->list(marker.listNo);
    if (marker.level < 0 || size_t(marker.level) >= list.levels.size()) return SymbolFont::None;
    const ListLevel& level = list.levels[size_t(marker.level)];
    return symbolFontOf(level.fontName, level.fontCharset);
}

// Rows end in `rowBreak`: CR LF at the top, a space inside a cell (a nested table stays on its row).
void appendTable(const Table& table, std::u16string_view rowBreak, int depth, Output& to) {
    std::u16string& out = to.out;
    for (const TableRow& row : table.rows) {
        bool firstCell = true;
        for (const TableCell& cell : row.cells) {
            // The tab goes before each cell but the first, even when a cell is empty, so later
            // cells keep their column.
            if (!firstCell) out += u'\t';
            firstCell = false;
            // Beyond the nesting limit a cell's content is left out, which bounds the recursion;
            // tabs and row ends are still written.
            if (cell.content && depth < kMaxNesting) {
                // The space becomes the cell's paragraph break and, through it, the row break of a
                // nested table. A row with cell "a" and a cell of paragraphs "b" and "c" gives
                // "a", a tab, "b c" and the row break.
                appendDocument(*cell.content, DocumentRange::whole(*cell.content), u" ", depth + 1, to);
            }
        }
        out += rowBreak;
    }
}

void appendDocument(const Document& document, const DocumentRange& range, std::u16string_view paragraphBreak,
                    int depth, Output& to) {
    std::u16string& out = to.out;
    PlainTextOffsets* const offsets = to.offsets;
    bool first = true;
    bool afterTable = false;  // a table's last row already ended its line
    for (const RangePiece& piece : piecesOf(document, range)) {
        const Item& item = document.items[piece.item];
        const bool startsLine = item.startsParagraph() || item.kind == ItemKind::Table;
        // The break is written before a new line rather than after the old one, so text ends
        // without one unless a table comes last. Paragraph "A", a one-row table "x" and paragraph
        // "B" give "A", CR LF, "x", CR LF, "B", with no blank line after the table.
        if (!first && startsLine && !afterTable) out += paragraphBreak;
        first = false;
        afterTable = false;
        // Taken after the break, so a paragraph break belongs to no item's span.
        const size_t start = out.size();
        switch (item.kind) {
        case ItemKind::Text:
        case ItemKind::NoteReference:
            appendSymbolMeaning(textFont(to.sheet, item.styleNo),
                                document.textOf(item).substr(piece.from, piece.to - piece.from), out);
            break;
        case ItemKind::ListMarker:
            if (item.payload >= 0 && size_t(item.payload) < document.markers.size()) {
                appendSymbolMeaning(markerFont(to.sheet, document.markers[size_t(item.payload)]),
                                    document.markerText(item), out);
                out += u'\t';
            }
            break;
        case ItemKind::Table:
            // With an invalid payload afterTable stays false, and the next paragraph still gets
            // its break.
            if (item.payload >= 0 && size_t(item.payload) < document.tables.size()) {
                appendTable(document.tables[size_t(item.payload)], paragraphBreak, depth, to);
                afterTable = true;
            }
            break;
        case ItemKind::Picture:
        case ItemKind::Break:
            break;
        }
        // Reported once the item's text is in, so a table's call comes after those for its cells.
        // Items without text get an empty span.
        if (offsets) offsets->item(document, piece.item, start, out.size());
    }
    if (offsets) offsets->documentEnd(document, out.size());
}

void appendLittleEndian(std::u16string_view text, std::string& bytes) {
    // On a little-endian machine the units already lie in memory in the wanted order and are
    // copied whole; elsewhere each is split low byte first, 0x20AC becoming AC 20.
    if constexpr (std::endian::native == std::endian::little) {
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
        return;
    }
    const size_t at = bytes.size();
    bytes.resize(at + text.size() * 2);
    char* out = bytes.data() + at;
    for (char16_t unit : text) {
        *out++ = char(unit & 0xFF);
        *out++ = char(unit >> 8);
    }
}

}  // namespace

// Text already in `out` is kept, and offsets count it: with 10 units there before, the first item
// starts at 10.
void appendPlainText(const Document& document, const DocumentRange& range, std::u16string& out,
                     PlainTextOffsets* offsets, const StyleSheet* sheet) {
    Output to{out, offsets, sheet};
    appendDocument(document, range, kParagraphBreak, 0, to);
}

std::u16string plainText(const Document& document, const DocumentRange& range, const StyleSheet* sheet) {
    std::u16string out;
    // Room for the text and a line break per piece; table cells may add more.
    const RangeContent content = contentOf(document, range);
    // Two pieces of 5 and 4 units reserve 9 + 2 * 2 = 13. This is only an estimate; the string
    // grows when markers or cells need more.
    out.reserve(content.textUnits + content.pieces * kParagraphBreak.size());
    appendPlainText(document, range, out, nullptr, sheet);
    return out;
}

std::string unicodeClipboardText(const Document& document, const DocumentRange& range, const StyleSheet* sheet) {
    const std::u16string text = plainText(document, range, sheet);
    std::string bytes;
    bytes.reserve((text.size() + 1) * 2);
    appendLittleEndian(text, bytes);
    // Two zero bytes make one UTF-16 zero unit, counted in the reserve above; an empty range gives
    // just these two.
    bytes.append(2, '\0');
    return bytes;
}

void writePlainText(const Document& document, const DocumentRange& range, ByteSink& sink, const StyleSheet* sheet) {
    const std::u16string text = plainText(document, range, sheet);
    std::string bytes;
    appendLittleEndian(text, bytes);
    // The sink gets everything in a single write, of size 0 when the range has no text.
    sink.write(bytes.data(), bytes.size());
}

}  // namespace jov::richtext
