#include "richtext/writers/plain_text_writer.h"

#include <bit>

namespace jov::richtext {

namespace {

constexpr std::u16string_view kParagraphBreak = u"\r\n";

void appendDocument(const Document& document, const DocumentRange& range, std::u16string_view paragraphBreak,
                    int depth, std::u16string& out, PlainTextOffsets* offsets);

// Rows end in `rowBreak`: CR LF at the top, a space inside a cell (a nested table stays on its row).
void appendTable(const Table& table, std::u16string_view rowBreak, int depth, std::u16string& out,
                 PlainTextOffsets* offsets) {
    for (const TableRow& row : table.rows) {
        bool firstCell = true;
        for (const TableCell& cell : row.cells) {
            if (!firstCell) out += u'\t';
            firstCell = false;
            if (cell.content && depth < kMaxNesting) {
                appendDocument(*cell.content, DocumentRange::whole(*cell.content), u" ", depth + 1, out, offsets);
            }
        }
        out += rowBreak;
    }
}

void appendDocument(const Document& document, const DocumentRange& range, std::u16string_view paragraphBreak,
                    int depth, std::u16string& out, PlainTextOffsets* offsets) {
    bool first = true;
    bool afterTable = false;  // a table's last row already ended its line
    for (const RangePiece& piece : piecesOf(document, range)) {
        const Item& item = document.items[piece.item];
        const bool startsLine = item.startsParagraph() || item.kind == ItemKind::Table;
        if (!first && startsLine && !afterTable) out += paragraphBreak;
        first = false;
        afterTable = false;
        const size_t start = out.size();
        switch (item.kind) {
        case ItemKind::Text:
        case ItemKind::NoteReference:
            out += document.textOf(item).substr(piece.from, piece.to - piece.from);
            break;
        case ItemKind::ListMarker:
            if (item.payload >= 0 && size_t(item.payload) < document.markers.size()) {
                out += document.markerText(item);
                out += u'\t';
            }
            break;
        case ItemKind::Table:
            if (item.payload >= 0 && size_t(item.payload) < document.tables.size()) {
                appendTable(document.tables[size_t(item.payload)], paragraphBreak, depth, out, offsets);
                afterTable = true;
            }
            break;
        case ItemKind::Picture:
        case ItemKind::Break:
            break;
        }
        if (offsets) offsets->item(document, piece.item, start, out.size());
    }
    if (offsets) offsets->documentEnd(document, out.size());
}

void appendLittleEndian(std::u16string_view text, std::string& bytes) {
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

void appendPlainText(const Document& document, const DocumentRange& range, std::u16string& out,
                     PlainTextOffsets* offsets) {
    appendDocument(document, range, kParagraphBreak, 0, out, offsets);
}

std::u16string plainText(const Document& document, const DocumentRange& range) {
    std::u16string out;
    // Room for the text and a line break per piece; table cells may add more.
    const RangeContent content = contentOf(document, range);
    out.reserve(content.textUnits + content.pieces * kParagraphBreak.size());
    appendPlainText(document, range, out);
    return out;
}

std::string unicodeClipboardText(const Document& document, const DocumentRange& range) {
    const std::u16string text = plainText(document, range);
    std::string bytes;
    bytes.reserve((text.size() + 1) * 2);
    appendLittleEndian(text, bytes);
    bytes.append(2, '\0');
    return bytes;
}

void writePlainText(const Document& document, const DocumentRange& range, ByteSink& sink) {
    const std::u16string text = plainText(document, range);
    std::string bytes;
    appendLittleEndian(text, bytes);
    sink.write(bytes.data(), bytes.size());
}

}  // namespace jov::richtext
