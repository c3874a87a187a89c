/*
 * Encodes the chosen part of a document into one string and hands it to a sink or returns it with
 * a length prefix. RvfBuilder walks the range and writes each item, while three StyleMaps turn
 * sheet numbers into block numbers and remember which styles were met. Since the styles stand
 * before the document but are known only after it, rvfAfter writes the body first, then the head,
 * and joins the two. The field order in writeDocument and writeTable must stay in step with
 * readItem and readTable in the reader, as these parts are not covered by the shared walks.
 */
#include "richtext/rvf/rvf_writer.h"

#include <unordered_map>
#include <vector>

#include "richtext/picture/bitmap_file.h"
#include "richtext/rvf/rvf_format.h"

namespace jov::richtext {

namespace {

// Appends the format's primitives to `bytes`. It offers the same calls to the walks as the
// reader's Decoder, so a new kind of field needs a method in both.
class Encoder {
public:
    std::string bytes;

    void u8(uint8_t value) { bytes.push_back(char(value)); }
    // The lowest seven bits go first, with the top bit set on all bytes but the last. 300 becomes
    // 0xAC 0x02, and zero still takes one byte.
    void varint(uint64_t value) {
        while (value >= 0x80) {
            bytes.push_back(char(value | 0x80));
            value >>= 7;
        }
        bytes.push_back(char(value));
    }
    // Zigzag: 0, -1, 1, -2 become 0, 1, 2, 3, so small negative numbers stay short. The right
    // shift gives all ones for a negative value, which flips the doubled number.
    void svarint(int64_t value) { varint((uint64_t(value) << 1) ^ uint64_t(value >> 63)); }
    void string(std::u16string_view text) {
        varint(text.size());
        const size_t at = bytes.size();
        // Grows the string once and fills it through a pointer. Splitting each unit by value puts
        // the low byte first whatever the machine's byte order.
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

    // The fields of rvf_format.h's walks.
    void text(std::u16string_view value) { string(value); }
    void number(int64_t value) { svarint(value); }
    void byte(uint8_t value) { u8(value); }
    void flag(bool value) { u8(value ? 1 : 0); }
    template <typename Enum>
    void choice(Enum value, Enum) { u8(uint8_t(value)); }
    void visibleSides(const VisibleSides& value) {
        u8(uint8_t(value.left | value.top << 1 | value.right << 2 | value.bottom << 3));
    }
    void sheetNumber(int value) { svarint(value); }
    template <typename Entry, typename Walk>
    void list(const std::vector<Entry>& entries, const Walk& walk) {
        varint(entries.size());
        for (const Entry& entry : entries) walk(*this, entry);
    }
};

// Sheet numbers -> the block's own numbers, in order of first use.
class StyleMap {
public:
    // Sheet numbers 7, 3, 7 become 0, 1, 0 and leave `used` as {7, 3}. A number the sheet does not
    // have becomes -1, which the reader accepts as no style, and it never enters `used`, so
    // writeStyles can look up whatever is there.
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

// Serves one block: the style maps gather over the document and everything nested in it, so a cell
// and the text around it share numbers. writeStyles must come after the outermost writeDocument,
// or styles would be missing.
class RvfBuilder {
public:
    explicit RvfBuilder(const StyleSheet& sheet) : sheet_(sheet) {}

    void writeDocument(const Document& document, const DocumentRange& range, Encoder& out, int depth) {
        // Link targets and checkpoint names are written in full even for a small range, because
        // the items below keep the document's own numbers for them.
        out.varint(document.linkTargets.size());
        for (const auto& target : document.linkTargets) out.string(target);
        out.varint(document.checkpoints.size());
        for (const auto& name : document.checkpoints) out.string(name);
        // The checkpoint behind the last item goes along only if the range reaches the end;
        // otherwise -1 says there is none.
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
            out.svarint(document.linkOn(piece.item));
            out.svarint(document.checkpointOn(piece.item));
            switch (item.kind) {
            case ItemKind::Text:
                out.string(document.textOf(item).substr(piece.from, piece.to - piece.from));
                break;
            case ItemKind::NoteReference: {
                out.string(document.textOf(item).substr(piece.from, piece.to - piece.from));
                // A payload that points at no note still gives a complete record, with kind 0 and
                // no content, so the reader stays in step. Pictures, tables and markers fall back
                // on an empty record in the same way.
                const Note* note = item.payload >= 0 && size_t(item.payload) < document.notes.size()
                    ? &document.notes[size_t(item.payload)] : nullptr;
                out.u8(note ? uint8_t(note->kind) : 0);
                writeContent(note ? note->content.get() : nullptr, out, depth);
                break;
            }
            case ItemKind::Picture: {
                static const Picture kNone;
                const Picture& picture = item.payload >= 0 && size_t(item.payload) < document.pictures.size()
                    ? pictureShown(document.pictures[size_t(item.payload)], sheet_.invalidPicture, invalidPicture_)
                    : kNone;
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
        // The order of `used` is the numbering itself: the style at place i is the one that items
        // call i. Sorting or filtering it would give text the wrong styles.
        out.varint(texts_.used.size());
        for (int no : texts_.used) rvf::textStyleFields(out, sheet_.text(no));
        out.varint(paras_.used.size());
        for (int no : paras_.used) rvf::paraStyleFields(out, sheet_.para(no));
        out.varint(lists_.used.size());
        for (int no : lists_.used) rvf::listStyleFields(out, sheet_.list(no));
    }

private:
    // A nested document (cell, note): present flag, then the whole of it.
    void writeContent(const Document* content, Encoder& out, int depth) {
        // Content at the depth limit is written as absent instead of failing the block. The
        // deepest document written has depth kMaxNesting, the last that the reader takes.
        const bool present = content && depth < kMaxNesting;
        out.u8(present ? 1 : 0);
        if (present) writeDocument(*content, DocumentRange::whole(*content), out, depth + 1);
    }

    void writeTable(const Table& table, Encoder& out, int depth) {
        rvf::tableFields(out, table);
        out.varint(table.rows.size());
        for (const TableRow& row : table.rows) {
            rvf::rowFields(out, row);
            out.varint(row.cells.size());
            for (const TableCell& cell : row.cells) {
                rvf::cellFields(out, cell);
                writeContent(cell.content.get(), out, depth);
            }
        }
    }

    const StyleSheet& sheet_;
    StyleMap texts_, paras_, lists_;
    Picture invalidPicture_;  // the stand-in's bytes, made once a document
};

// Room for the document part of a range: two bytes a text unit, a few for each item's fields,
// pictures as they are. Reserving it saves copying a large body as it grows.
size_t expectedBodySize(const Document& document, const DocumentRange& range) {
    const RangeContent content = contentOf(document, range);
    // An estimate, not a limit: too small a value only costs another growth of the string. 1000
    // units in 50 pieces without pictures reserve 4096 + 2000 + 800 = 6896 bytes.
    return 4096 + content.textUnits * 2 + content.pieces * 16 + content.pictureBytes;
}

// The format's bytes with `prefix` bytes of room before them, filled in by the caller.
std::string rvfAfter(size_t prefix, const Document& document, const DocumentRange& range, const StyleSheet& sheet) {
    RvfBuilder builder(sheet);
    Encoder body;
    body.bytes.reserve(expectedBodySize(document, range));
    // Must run before writeStyles below, as it fills the style maps.
    builder.writeDocument(document, range, body, 0);
    Encoder head;
    head.bytes.assign(prefix, '\0');
    head.bytes.append(rvf::kMagic);
    head.u8(rvf::kVersion);
    builder.writeStyles(head);
    // The styles are known only once the document is written; they go in front of it in place.
    body.bytes.insert(0, head.bytes);
    // A member of a local is not moved out by itself, so without std::move the whole block would
    // be copied.
    return std::move(body.bytes);
}

}  // namespace

void writeRvf(const Document& document, const DocumentRange& range, const StyleSheet& sheet, ByteSink& sink) {
    const std::string bytes = rvfAfter(0, document, range, sheet);
    sink.write(bytes.data(), bytes.size());
}

std::string rvfClipboardBlock(const Document& document, const DocumentRange& range, const StyleSheet& sheet) {
    std::string block = rvfAfter(4, document, range, sheet);
    // The prefix does not count itself. A string of 304 bytes announces 300, stored as 2C 01 00
    // 00, lowest byte first, over the four zeros that rvfAfter left in front.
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
