#include "richtext/rvf/rvf_writer.h"

#include <unordered_map>
#include <vector>

#include "richtext/rvf/rvf_format.h"

namespace jov::richtext {

namespace {

class Encoder {
public:
    std::string bytes;

    void u8(uint8_t value) { bytes.push_back(char(value)); }
    void varint(uint64_t value) {
        while (value >= 0x80) {
            bytes.push_back(char(value | 0x80));
            value >>= 7;
        }
        bytes.push_back(char(value));
    }
    void svarint(int64_t value) { varint((uint64_t(value) << 1) ^ uint64_t(value >> 63)); }
    void string(std::u16string_view text) {
        varint(text.size());
        const size_t at = bytes.size();
        bytes.resize(at + text.size() * 2);
        char* out = bytes.data() + at;
        for (char16_t unit : text) {
            *out++ = char(unit & 0xFF);
            *out++ = char(unit >> 8);
        }
    }
    void blob(const std::vector<uint8_t>& data) {
        varint(data.size());
        bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    }
    void color(Color value) {
        u8(uint8_t(value.kind));
        if (value.kind == Color::Kind::Rgb) varint(value.rgb);
        if (value.kind == Color::Kind::System) u8(uint8_t(value.system));
    }
    void sides(const Sides& value) {
        svarint(value.left);
        svarint(value.top);
        svarint(value.right);
        svarint(value.bottom);
    }
};

// Sheet numbers -> the block's own numbers, in order of first use.
class StyleMap {
public:
    int map(int sheetNo, int count) {
        if (sheetNo < 0 || sheetNo >= count) return -1;
        auto [slot, inserted] = index_.try_emplace(sheetNo, int(used.size()));
        if (inserted) used.push_back(sheetNo);
        return slot->second;
    }
    std::vector<int> used;

private:
    std::unordered_map<int, int> index_;
};

class RvfBuilder {
public:
    explicit RvfBuilder(const StyleSheet& sheet) : sheet_(sheet) {}

    void writeDocument(const Document& document, const DocumentRange& range, Encoder& out, int depth) {
        out.varint(document.linkTargets.size());
        for (const auto& target : document.linkTargets) out.string(target);
        out.varint(document.checkpoints.size());
        for (const auto& name : document.checkpoints) out.string(name);
        out.svarint(reachesEnd(document, range) ? document.trailingCheckpoint : -1);

        const std::vector<RangePiece> pieces = piecesOf(document, range);
        out.varint(pieces.size());
        for (const RangePiece& piece : pieces) {
            const Item& item = document.items[piece.item];
            out.u8(uint8_t(item.kind));
            // A range that starts inside a paragraph carries no paragraph start: it joins the text before it.
            out.u8(piece.from > 0 ? uint8_t(item.flags & ~kNewParagraph) : item.flags);
            out.svarint(texts_.map(item.styleNo, sheet_.textCount()));
            out.svarint(paras_.map(item.paraNo, sheet_.paraCount()));
            out.svarint(item.linkNo);
            out.svarint(document.checkpointOn(piece.item));
            switch (item.kind) {
            case ItemKind::Text:
                out.string(document.textOf(item).substr(piece.from, piece.to - piece.from));
                break;
            case ItemKind::NoteReference: {
                out.string(document.textOf(item).substr(piece.from, piece.to - piece.from));
                const Note* note = item.payload >= 0 && size_t(item.payload) < document.notes.size()
                    ? &document.notes[size_t(item.payload)] : nullptr;
                out.u8(note ? uint8_t(note->kind) : 0);
                writeContent(note ? note->content.get() : nullptr, out, depth);
                break;
            }
            case ItemKind::Picture: {
                static const Picture kNone;
                const Picture& picture = item.payload >= 0 && size_t(item.payload) < document.pictures.size()
                    ? document.pictures[size_t(item.payload)] : kNone;
                out.u8(uint8_t(picture.format));
                out.svarint(picture.widthPx);
                out.svarint(picture.heightPx);
                out.blob(picture.data);
                break;
            }
            case ItemKind::Table: {
                static const Table kNone;
                const Table& table = item.payload >= 0 && size_t(item.payload) < document.tables.size()
                    ? document.tables[size_t(item.payload)] : kNone;
                writeTable(table, out, depth);
                break;
            }
            case ItemKind::ListMarker: {
                static const ListMarkerInfo kNone;
                const ListMarkerInfo& marker = item.payload >= 0 && size_t(item.payload) < document.markers.size()
                    ? document.markers[size_t(item.payload)] : kNone;
                out.svarint(lists_.map(marker.listNo, sheet_.listCount()));
                out.svarint(marker.level);
                out.svarint(marker.counter);
                out.string(document.markerText(item));
                break;
            }
            case ItemKind::Break:
                break;
            }
        }
    }

    void writeStyles(Encoder& out) const {
        out.varint(texts_.used.size());
        for (int no : texts_.used) writeTextStyle(sheet_.text(no), out);
        out.varint(paras_.used.size());
        for (int no : paras_.used) writeParaStyle(sheet_.para(no), out);
        out.varint(lists_.used.size());
        for (int no : lists_.used) writeListStyle(sheet_.list(no), out);
    }

private:
    // A nested document (cell, note): present flag, then the whole of it.
    void writeContent(const Document* content, Encoder& out, int depth) {
        const bool present = content && depth + 1 < rvf::kMaxNesting;
        out.u8(present ? 1 : 0);
        if (present) writeDocument(*content, DocumentRange::whole(*content), out, depth + 1);
    }

    void writeTable(const Table& table, Encoder& out, int depth) {
        out.svarint(table.cellPadding);
        out.svarint(table.cellSpacing);
        out.svarint(table.borderWidth);
        out.color(table.borderColor);
        out.varint(table.rows.size());
        for (const TableRow& row : table.rows) {
            out.svarint(row.heightPx);
            out.svarint(row.leftPx);
            out.varint(row.cells.size());
            for (const TableCell& cell : row.cells) {
                out.svarint(cell.widthPx);
                out.svarint(cell.colSpan);
                out.svarint(cell.rowSpan);
                out.color(cell.background);
                out.svarint(cell.borderWidth);
                out.color(cell.borderColor);
                writeContent(cell.content.get(), out, depth);
            }
        }
    }

    static void writeTextStyle(const TextStyle& style, Encoder& out) {
        out.string(style.styleName);
        out.string(style.fontName);
        out.svarint(style.sizeDouble);
        out.u8(style.style);
        out.u8(style.styleEx);
        out.color(style.color);
        out.color(style.backColor);
        out.color(style.hoverColor);
        out.color(style.hoverBackColor);
        out.svarint(style.charset);
        out.svarint(style.charScale);
        out.svarint(style.charSpacing);
        out.svarint(style.vShift);
        out.u8(style.jump);
        out.svarint(style.jumpCursor);
        out.svarint(style.nextStyleNo);
        out.u8(style.protection);
        out.u8(style.unicode);
    }

    static void writeParaStyle(const ParaStyle& style, Encoder& out) {
        out.string(style.styleName);
        out.u8(uint8_t(style.alignment));
        out.svarint(style.firstIndent);
        out.svarint(style.leftIndent);
        out.svarint(style.rightIndent);
        out.svarint(style.spaceBefore);
        out.svarint(style.spaceAfter);
        out.u8(uint8_t(style.lineSpacingType));
        out.svarint(style.lineSpacing);
        const ParaBorder& border = style.border;
        out.u8(uint8_t(border.style));
        out.color(border.color);
        out.svarint(border.width);
        out.svarint(border.internalWidth);
        out.sides(border.offsets);
        out.u8(uint8_t(border.visibleSides.left | border.visibleSides.top << 1 | border.visibleSides.right << 2 |
                       border.visibleSides.bottom << 3));
        out.color(style.background.color);
        out.sides(style.background.offsets);
        out.varint(style.tabs.size());
        for (const TabStop& tab : style.tabs) {
            out.svarint(tab.position);
            out.u8(uint8_t(tab.align));
            out.string(tab.leader);
        }
        out.u8(style.options);
        out.svarint(style.nextParaNo);
    }

    static void writeListStyle(const ListStyle& style, Encoder& out) {
        out.string(style.styleName);
        out.svarint(style.lstId);
        out.varint(style.levels.size());
        for (const ListLevel& level : style.levels) {
            out.u8(uint8_t(level.type));
            out.string(level.formatString);
            out.string(level.fontName);
            out.svarint(level.fontSizeDouble);
            out.u8(level.fontStyle);
            out.svarint(level.fontCharset);
            out.color(level.fontColor);
            out.svarint(level.leftIndent);
            out.svarint(level.firstIndent);
            out.svarint(level.markerIndent);
            out.u8(uint8_t(level.markerAlignment));
            out.svarint(level.startFrom);
            out.u8(level.options);
        }
    }

    const StyleSheet& sheet_;
    StyleMap texts_, paras_, lists_;
};

// Room for the document part of a range: two bytes a text unit, a few for each item's fields,
// pictures as they are. Reserving it saves copying a large body as it grows.
size_t expectedBodySize(const Document& document, const DocumentRange& range) {
    const RangeContent content = contentOf(document, range);
    return 4096 + content.textUnits * 2 + content.pieces * 16 + content.pictureBytes;
}

// The format's bytes with `prefix` bytes of room before them, filled in by the caller.
std::string rvfAfter(size_t prefix, const Document& document, const DocumentRange& range, const StyleSheet& sheet) {
    RvfBuilder builder(sheet);
    Encoder body;
    body.bytes.reserve(expectedBodySize(document, range));
    builder.writeDocument(document, range, body, 0);
    Encoder head;
    head.bytes.assign(prefix, '\0');
    head.bytes.append(rvf::kMagic);
    head.u8(rvf::kVersion);
    builder.writeStyles(head);
    // The styles are known only once the document is written; they go in front of it in place.
    body.bytes.insert(0, head.bytes);
    return std::move(body.bytes);
}

}  // namespace

void writeRvf(const Document& document, const DocumentRange& range, const StyleSheet& sheet, ByteSink& sink) {
    const std::string bytes = rvfAfter(0, document, range, sheet);
    sink.write(bytes.data(), bytes.size());
}

std::string rvfClipboardBlock(const Document& document, const DocumentRange& range, const StyleSheet& sheet) {
    std::string block = rvfAfter(4, document, range, sheet);
    const auto size = uint32_t(block.size() - 4);
    for (int i = 0; i < 4; ++i) block[size_t(i)] = char(uint8_t(size >> (8 * i)));
    return block;
}

void writeRvfClipboardBlock(const Document& document, const DocumentRange& range, const StyleSheet& sheet,
                            ByteSink& sink) {
    const std::string block = rvfClipboardBlock(document, range, sheet);
    sink.write(block.data(), block.size());
}

}  // namespace jov::richtext
