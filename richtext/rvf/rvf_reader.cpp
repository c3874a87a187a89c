/*
 * Decodes a byte block into a Document of its own and a set of block-local styles, and changes the
 * caller's document and sheet only after the last byte has been accounted for. readRvf checks the
 * header, then passes one Decoder by reference through the style lists and DocumentReader, which
 * calls itself for the content of cells and notes. The Decoder holds the read position and the
 * first fault, so callers test failed() at loops and at the end instead of after each field. The
 * closing steps have a fixed order: styles get sheet numbers, mapStyles rewrites the items with
 * them, and appendDocument moves the result over.
 */
#include "richtext/rvf/rvf_reader.h"

#include <memory>
#include <vector>

#include "richtext/picture/bitmap_file.h"
#include "richtext/rvf/rvf_format.h"

namespace jov::richtext {

namespace {

// Reads the primitives of the format; the first fault sticks, and every read after it gives zeros,
// so a record is read to its end and checked once.
class Decoder {
public:
    // Keeps a view, not a copy: the bytes must outlive the decoder and the views that blob() hands
    // out.
    explicit Decoder(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return error_ != RvfError::None; }
    RvfReadResult result() const { return {error_, errorOffset_}; }
    size_t remaining() const { return bytes_.size() - position_; }
    size_t position() const { return position_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    // Records the position reached, not the start of the bad field. For truncated data that is the
    // end of the input; for a bad number or enumeration it is just past the bytes that held it.
    void fail(RvfError error) {
        if (failed()) return;
        error_ = error;
        errorOffset_ = position_;
    }

    uint8_t u8() {
        if (failed()) return 0;
        if (position_ >= bytes_.size()) {
            fail(RvfError::Truncated);
            return 0;
        }
        return uint8_t(bytes_[position_++]);
    }
    // Seven bits a byte, lowest group first, with the top bit set while more follow. The bytes
    // 0xAC 0x02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    uint64_t varint() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t byte = u8();
            if (failed()) return 0;
            value |= uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
        // Ten bytes were read (shifts 0 to 63) and the last still announced another, so no 64-bit
        // number ends here.
        fail(RvfError::BadValue);
        return 0;
    }
    // Undoes the zigzag, where the lowest bit carries the sign: raw 0, 1, 2, 3 give 0, -1, 1, -2.
    // For raw 3 that is 1 ^ -1 = -2.
    int64_t svarint64() {
        const uint64_t raw = varint();
        return int64_t(raw >> 1) ^ -int64_t(raw & 1);
    }
    // A 32-bit signed number; anything wider is a fault.
    int svarint() {
        const int64_t value = svarint64();
        if (value < INT32_MIN || value > INT32_MAX) {
            fail(RvfError::BadValue);
            return 0;
        }
        return int(value);
    }
    // A count of records, each at least `minBytes` long: more than the rest can hold is a fault,
    // which bounds every allocation by the input's size.
    size_t count(size_t minBytes = 1) {
        const uint64_t value = varint();
        // Dividing what remains, rather than multiplying the count, cannot overflow however large
        // the count is. With 90 bytes left and 18-byte records, 5 passes and 6 is refused.
        if (!failed() && value > remaining() / minBytes) {
            fail(RvfError::BadValue);
            return 0;
        }
        return failed() ? 0 : size_t(value);
    }
    std::u16string string() {
        // count(2) has already shown that two bytes a unit are there, so the loop indexes without
        // a check of its own. After a fault the length is 0 and the loop does not run.
        const size_t length = count(2);
        std::u16string text(length, u'\0');
        for (size_t i = 0; i < length; ++i) {
            // The casts to uint8_t matter where char is signed: a low byte such as 0xE9 would
            // otherwise extend its sign over the high byte.
            text[i] = char16_t(uint8_t(bytes_[position_]) | uint8_t(bytes_[position_ + 1]) << 8);
            position_ += 2;
        }
        return text;
    }
    // A view into the input, not a copy. A caller that keeps the data must copy it, as readItem
    // does for pictures.
    std::string_view blob() {
        const size_t length = count();
        const std::string_view data = bytes_.substr(position_, length);
        position_ += length;
        return data;
    }
    // Takes 0 up to `last`, so it suits enumerations that run from zero without gaps and whose
    // greatest value is passed. A new value at the end of one means changing `last` at its callers
    // too. After a fault the zero value comes back.
    template <typename Enum>
    Enum enumeration(Enum last) {
        const uint8_t value = u8();
        if (value > uint8_t(last)) fail(RvfError::BadValue);
        return failed() ? Enum{} : Enum(value);
    }
    Color color() {
        switch (enumeration(Color::Kind::System)) {
        case Color::Kind::Rgb: {
            const uint64_t rgb = varint();
            if (rgb > 0xFFFFFF) fail(RvfError::BadValue);
            return Color::fromRgb(uint32_t(rgb));
        }
        case Color::Kind::System: return Color::fromSystem(enumeration(SystemColor::HotLight));
        case Color::Kind::None: return Color::none();
        }
        return Color::none();
    }
    // Separate statements fix the order in which the four numbers are read; as arguments of one
    // call their order would be left to the compiler.
    Sides sides() {
        Sides value;
        value.left = svarint();
        value.top = svarint();
        value.right = svarint();
        value.bottom = svarint();
        return value;
    }

    // The fields of rvf_format.h's walks.
    void text(std::u16string& value) { value = string(); }
    void number(int& value) { value = svarint(); }
    void number(int64_t& value) { value = svarint64(); }
    void byte(uint8_t& value) { value = u8(); }
    void flag(bool& value) { value = u8() != 0; }
    template <typename Enum>
    void choice(Enum& value, Enum last) { value = enumeration(last); }
    void color(Color& value) { value = color(); }
    void sides(Sides& value) { value = sides(); }
    // Bit 0 is left, then top, right and bottom: 5 shows left and right. Higher bits are ignored.
    void visibleSides(VisibleSides& value) {
        const uint8_t bits = u8();
        value = {bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)};
    }
    void sheetNumber(int& value) {
        // The number is dropped but must still be read, or the fields after it would be taken from
        // the wrong place.
        svarint();
        value = -1;  // numbers of the writer's sheet mean nothing here
    }
    template <typename Entry, typename Walk>
    void list(std::vector<Entry>& entries, const Walk& walk) {
        // Worked out once for each pair of entry type and walk, by running the walk over an empty
        // record. A field added to the walk thus raises the bound without a change here.
        static const size_t minimum = rvf::minimumSize<Entry>(walk);
        const size_t n = count(minimum);
        for (size_t i = 0; i < n && !failed(); ++i) {
            Entry entry;
            walk(*this, entry);
            entries.push_back(std::move(entry));
        }
    }

private:
    std::string_view bytes_;
    size_t position_ = 0;
    RvfError error_ = RvfError::None;
    size_t errorOffset_ = 0;
};

// The block's styles, and the sheet numbers they were given once the block proved whole.
struct BlockStyles {
    std::vector<TextStyle> texts;
    std::vector<ParaStyle> paras;
    std::vector<ListStyle> lists;
    // Run parallel to the lists above: textNos[i] is the sheet number of texts[i]. They stay empty
    // while the document is read and must be filled before mapStyles runs.
    std::vector<int> textNos, paraNos, listNos;
};

class DocumentReader {
public:
    // `invalidPicture`: the sheet's stand-in as the writer gives it, a BMP file.
    DocumentReader(Decoder& in, const BlockStyles& styles, std::string_view invalidPicture)
        : in_(in), styles_(styles), invalidPicture_(invalidPicture) {}

    // Reads a document whose style numbers still index the block's lists.
    std::unique_ptr<Document> read(int depth) {
        // The outermost document has depth 0 and content inside a cell or note one more than its
        // holder. Depth kMaxNesting itself is still read, which matches the deepest content that
        // writeContent writes.
        if (depth > kMaxNesting) {
            in_.fail(RvfError::TooDeep);
            return nullptr;
        }
        auto document = std::make_unique<Document>();
        // Link targets and checkpoint names come before the items, so that an item's numbers can
        // be checked against complete lists as soon as they are read.
        const size_t links = in_.count();
        for (size_t i = 0; i < links && !in_.failed(); ++i) document->linkTargets.push_back(in_.string());
        const size_t checkpoints = in_.count();
        for (size_t i = 0; i < checkpoints && !in_.failed(); ++i) document->checkpoints.push_back(in_.string());
        document->trailingCheckpoint = checkedIndex(in_.svarint(), checkpoints);

        // Six bytes is the shortest item, a break: kind, flags, text style, paragraph style, link
        // and checkpoint, one byte each. That bounds the reserve below by the size of the input.
        const size_t items = in_.count(6);
        document->items.reserve(items);
        // Indexes this document's own pictures, so nested content starts again with -1.
        int32_t invalidPicture = -1;
        for (size_t i = 0; i < items && !in_.failed(); ++i) readItem(*document, depth, invalidPicture);
        // Null comes back only with a fault recorded, here as at the depth check, so a caller that
        // has tested failed() may use the pointer.
        if (in_.failed()) return nullptr;
        return document;
    }

private:
    // -1, or a number below `size`; anything else is a fault.
    int checkedIndex(int value, size_t size) {
        // With a size of 3 the values -1, 0, 1 and 2 pass. The size_t cast is reached only for
        // values from zero up, since a negative one would turn into a huge number.
        if (value < -1 || (value >= 0 && size_t(value) >= size)) in_.fail(RvfError::BadValue);
        return in_.failed() ? -1 : value;
    }

    std::unique_ptr<Document> readContent(int depth) {
        // A content byte other than 0 or 1 is a fault. Absent content stays a null pointer, which
        // mapStyles tests for.
        const uint8_t present = in_.u8();
        if (present > 1) in_.fail(RvfError::BadValue);
        return present == 1 && !in_.failed() ? read(depth + 1) : nullptr;
    }

    // `invalidPicture`: the entry that the document's stand-in pictures share, once there is one.
    void readItem(Document& document, int depth, int32_t& invalidPicture) {
        Item item;
        item.kind = in_.enumeration(ItemKind::NoteReference);
        // Flag bits other than these two are dropped without a fault.
        item.flags = in_.u8() & (kNewParagraph | kPageBreakBefore);
        item.styleNo = checkedIndex(in_.svarint(), styles_.texts.size());
        item.paraNo = checkedIndex(in_.svarint(), styles_.paras.size());
        const int linkNo = checkedIndex(in_.svarint(), document.linkTargets.size());
        const int checkpointNo = checkedIndex(in_.svarint(), document.checkpoints.size());
        // Stops before the kind decides what is read next: after a fault the kind is merely the
        // zero value.
        if (in_.failed()) return;
        std::u16string text;
        switch (item.kind) {
        case ItemKind::Text:
        case ItemKind::NoteReference: {
            text = in_.string();
            item.textStart = uint32_t(document.text.size());
            if (item.kind == ItemKind::NoteReference) {
                // The length is stored in 16 bits, so an over-long note text is refused. The lines
                // after it may run on after the fault, because read() then throws the whole
                // document away.
                if (text.size() > kMaxItemText) in_.fail(RvfError::BadValue);
                item.textLength = uint16_t(text.size());
                document.text += text;
                Note note;
                note.kind = in_.enumeration(NoteKind::Endnote);
                note.content = readContent(depth);
                // Nested content is read into a Document of its own, so this document's notes have
                // not grown meanwhile and their count is the index of the one pushed next.
                item.payload = int32_t(document.notes.size());
                document.notes.push_back(std::move(note));
            }
            break;
        }
        case ItemKind::Picture: {
            Picture picture;
            picture.format = in_.enumeration(PictureFormat::Invalid);
            picture.widthPx = in_.svarint();
            picture.heightPx = in_.svarint();
            const std::string_view data = in_.blob();
            // The sheet's stand-in comes as its bytes: it goes back to the entry the document's stand-ins share.
            if (picture.format == PictureFormat::Bmp && data == invalidPicture_) picture.format = PictureFormat::Invalid;
            else picture.data.assign(data.begin(), data.end());
            const bool standIn = showsInvalidPicture(picture);
            if (standIn && invalidPicture >= 0 && document.pictures[size_t(invalidPicture)].widthPx == picture.widthPx &&
                document.pictures[size_t(invalidPicture)].heightPx == picture.heightPx) {
                item.payload = invalidPicture;
                // Leaves the switch only, so the item is still added below; the picture just read
                // is dropped.
                break;
            }
            item.payload = int32_t(document.pictures.size());
            if (standIn) invalidPicture = item.payload;
            document.pictures.push_back(std::move(picture));
            break;
        }
        case ItemKind::Table:
            item.payload = int32_t(document.tables.size());
            document.tables.push_back(readTable(depth));
            break;
        case ItemKind::ListMarker: {
            ListMarkerInfo marker;
            marker.listNo = checkedIndex(in_.svarint(), styles_.lists.size());
            marker.level = in_.svarint();
            marker.counter = in_.svarint();
            const std::u16string shown = in_.string();
            if (shown.size() > kMaxItemText) in_.fail(RvfError::BadValue);
            item.payload = int32_t(document.markers.size());
            document.markers.push_back(marker);
            item.textStart = uint32_t(document.text.size());
            item.textLength = uint16_t(std::min(shown.size(), kMaxItemText));
            document.text.append(shown, 0, item.textLength);
            break;
        }
        case ItemKind::Break:
            break;
        }
        // The item goes in first, since the link, the checkpoint and the text calls below act on
        // the last item. Plain text is handed over here and not in the switch for that reason.
        document.items.push_back(item);
        document.setLastLink(linkNo);
        if (checkpointNo >= 0) document.setCheckpoint(document.items.size() - 1, checkpointNo);
        if (item.kind == ItemKind::Text) document.extendLastText(text);
    }

    Table readTable(int depth) {
        // Two fields and the cell count make 3 bytes, so 30 remaining bytes admit at most 10 rows.
        // The cell's bound works the same way.
        static const size_t minimumRow = rvf::minimumSize<TableRow>(rvf::rowFields) + 1;     // and its cell count
        static const size_t minimumCell = rvf::minimumSize<TableCell>(rvf::cellFields) + 1;  // and its content byte
        Table table;
        rvf::tableFields(in_, table);
        const size_t rows = in_.count(minimumRow);
        for (size_t r = 0; r < rows && !in_.failed(); ++r) {
            TableRow row;
            rvf::rowFields(in_, row);
            const size_t cells = in_.count(minimumCell);
            for (size_t c = 0; c < cells && !in_.failed(); ++c) {
                TableCell cell;
                rvf::cellFields(in_, cell);
                // Goes back into read() one level deeper, with the same decoder and block styles.
                cell.content = readContent(depth);
                row.cells.push_back(std::move(cell));
            }
            table.rows.push_back(std::move(row));
        }
        return table;
    }

    Decoder& in_;
    const BlockStyles& styles_;
    std::string_view invalidPicture_;
};

// Puts the sheet's numbers in place of the block's, through tables and notes.
void mapStyles(Document& document, const BlockStyles& styles) {
    // Run this once a document: the numbers change meaning in place, and a second run would take
    // sheet numbers for block numbers. With textNos {4, 9}, style 1 becomes 9. The indexing needs
    // no bounds check because checkedIndex limited the numbers while reading.
    document.items.changeEach([&](Item& item) {
        if (item.styleNo >= 0) item.styleNo = styles.textNos[size_t(item.styleNo)];
        // A missing paragraph style becomes the sheet's style 0, whereas a missing text style
        // stays -1.
        item.paraNo = item.paraNo >= 0 ? styles.paraNos[size_t(item.paraNo)] : 0;
    });
    for (ListMarkerInfo& marker : document.markers) {
        if (marker.listNo >= 0) marker.listNo = styles.listNos[size_t(marker.listNo)];
    }
    for (Table& table : document.tables) {
        for (TableRow& row : table.rows) {
            for (TableCell& cell : row.cells) {
                if (cell.content) mapStyles(*cell.content, styles);
            }
        }
    }
    for (Note& note : document.notes) {
        if (note.content) mapStyles(*note.content, styles);
    }
}

// Appends `from` to `into`, moving side tables and shifting the indexes that point into them.
void appendDocument(Document& into, Document&& from) {
    // The sizes are taken before anything is added, as they are the shifts for the new indexes.
    // With 100 units of text already there, an item that started at 5 starts at 105.
    const auto textBase = uint32_t(into.text.size());
    const auto pictureBase = int32_t(into.pictures.size());
    const auto tableBase = int32_t(into.tables.size());
    const auto markerBase = int32_t(into.markers.size());
    const auto noteBase = int32_t(into.notes.size());
    const auto linkBase = int32_t(into.linkTargets.size());
    const auto checkpointBase = int32_t(into.checkpoints.size());
    const size_t firstNew = into.items.size();
    for (Item item : from.items) {
        item.textStart += textBase;
        if (item.payload >= 0) {
            switch (item.kind) {
            case ItemKind::Picture: item.payload += pictureBase; break;
            case ItemKind::Table: item.payload += tableBase; break;
            case ItemKind::ListMarker: item.payload += markerBase; break;
            case ItemKind::NoteReference: item.payload += noteBase; break;
            default: break;
            }
        }
        // Before the push the size less firstNew is the item's index in `from`; after it, one must
        // be taken off. With 10 old items, the third new one gives 12 - 10 = 2 here and 13 - 1 -
        // 10 = 2 below.
        const int linkNo = from.linkOn(into.items.size() - firstNew);
        into.items.push_back(item);
        into.setLastLink(linkNo >= 0 ? linkNo + linkBase : -1);
        const int checkpointNo = from.checkpointOn(into.items.size() - 1 - firstNew);
        if (checkpointNo >= 0) into.setCheckpoint(into.items.size() - 1, checkpointNo + checkpointBase);
    }
    into.text += from.text;
    // Pictures may be most of a block: no second table of them while one grows.
    if (into.pictures.empty()) {
        into.pictures = std::move(from.pictures);
    } else {
        into.pictures.reserve(into.pictures.size() + from.pictures.size());
        for (auto& picture : from.pictures) into.pictures.push_back(std::move(picture));
    }
    // Tables and notes own their nested documents, whose indexes point into side tables that move
    // with them, so nothing inside needs shifting.
    for (auto& table : from.tables) into.tables.push_back(std::move(table));
    for (auto& marker : from.markers) into.markers.push_back(std::move(marker));
    for (auto& note : from.notes) into.notes.push_back(std::move(note));
    for (auto& target : from.linkTargets) into.linkTargets.push_back(std::move(target));
    for (auto& name : from.checkpoints) into.checkpoints.push_back(std::move(name));
    // A checkpoint that stood at the end now stands before the first appended item.
    if (into.trailingCheckpoint >= 0 && firstNew < into.items.size() && into.checkpointOn(firstNew) < 0) {
        into.setCheckpoint(firstNew, into.trailingCheckpoint);
        into.trailingCheckpoint = -1;
    }
    if (from.trailingCheckpoint >= 0) into.trailingCheckpoint = from.trailingCheckpoint + checkpointBase;
}

}  // namespace

RvfReadResult readRvf(std::string_view bytes, Document& into, StyleSheet& sheet) {
    // The size is tested first, so that the version byte exists when it is indexed.
    if (bytes.size() < rvf::kMagic.size() + 1 || bytes.substr(0, rvf::kMagic.size()) != rvf::kMagic ||
        uint8_t(bytes[rvf::kMagic.size()]) != rvf::kVersion) {
        return {RvfError::BadHeader, 0};
    }
    Decoder in(bytes.substr(rvf::kMagic.size() + 1));
    BlockStyles styles;
    in.list(styles.texts, rvf::textStyleFields);
    in.list(styles.paras, rvf::paraStyleFields);
    in.list(styles.lists, rvf::listStyleFields);
    std::unique_ptr<Document> document;
    if (!in.failed()) {
        const std::vector<uint8_t> invalidPicture = encodeBmp(sheet.invalidPicture);
        document = DocumentReader(in, styles, {reinterpret_cast<const char*>(invalidPicture.data()), invalidPicture.size()})
                       .read(0);
    }
    // Bytes left after the outermost document refuse the block too, even though everything before
    // them was readable.
    if (!in.failed() && !in.atEnd()) in.fail(RvfError::TrailingData);
    if (in.failed()) {
        RvfReadResult result = in.result();
        // The decoder counts from behind the header, so its 5 bytes are added: a fault at 12 is
        // reported as 17.
        result.offset += rvf::kMagic.size() + 1;
        return result;
    }

    // The block is whole: map its styles onto the sheet, then append.
    for (const TextStyle& style : styles.texts) {
        // One number is pushed for each style in block order, found or appended, which keeps
        // textNos parallel to texts. The two loops below do the same for their lists.
        const int found = sheet.findText(style, style.jump, style.jump);
        styles.textNos.push_back(found >= 0 ? found : sheet.appendText(style));
    }
    for (const ParaStyle& style : styles.paras) {
        const int found = sheet.findPara(style);
        styles.paraNos.push_back(found >= 0 ? found : sheet.appendPara(style));
    }
    for (const ListStyle& style : styles.lists) {
        const int found = sheet.findList(style);
        styles.listNos.push_back(found >= 0 ? found : sheet.appendList(style));
    }
    // Mapping comes before appending: afterwards the new items would stand among old ones that
    // already carry sheet numbers.
    mapStyles(*document, styles);
    appendDocument(into, std::move(*document));
    return {};
}

RvfReadResult readRvfClipboardBlock(std::string_view block, Document& into, StyleSheet& sheet) {
    if (block.size() < 4) return {RvfError::Truncated, 0};
    // Little-endian: 2C 01 00 00 announces 300 bytes. The inner casts keep a byte of 0x80 or more
    // from extending its sign over the others.
    const uint32_t length = uint32_t(uint8_t(block[0])) | uint32_t(uint8_t(block[1])) << 8 |
                            uint32_t(uint8_t(block[2])) << 16 | uint32_t(uint8_t(block[3])) << 24;
    // The clipboard may round the block up; what lies past the announced length is not ours.
    if (length > block.size() - 4) return {RvfError::Truncated, 0};
    RvfReadResult result = readRvf(block.substr(4, length), into, sheet);
    // Makes the offset count from the start of the block, length prefix included.
    if (!result.ok()) result.offset += 4;
    return result;
}

}  // namespace jov::richtext
