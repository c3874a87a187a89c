// The document a rich-text view shows: an ordered list of items that refer to the style sheet
// by number. Items are small and fixed-size; the text of all text items lives in one UTF-16
// buffer, and the rarer payloads (pictures, tables, notes, link targets, checkpoints) live in
// side tables that items index; the few items that carry a checkpoint are listed in a side table
// too, so that every item need not hold room for one. A table cell holds a Document of its own,
// so an empty document is kept small: a side table costs one pointer until its first entry.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/color.h"

namespace jov::richtext {

enum class ItemKind : uint8_t {
    Text,           // a run of text in one text style
    Picture,        // Document::pictures[payload]
    Table,          // Document::tables[payload]
    Break,          // a horizontal rule across the text area
    ListMarker,     // the marker of a list paragraph; Document::markers[payload], its text as a text item's
    NoteReference,  // a footnote or endnote mark; its text is the mark, Document::notes[payload]
};

// Item flags.
enum ItemFlag : uint8_t {
    kNewParagraph = 1,     // the item starts a paragraph
    kPageBreakBefore = 2,  // the item begins a new page (marked, never laid out as a break)
};

struct Item {
    ItemKind kind = ItemKind::Text;
    uint8_t flags = 0;
    uint16_t textLength = 0;    // at most kMaxItemText; longer text goes on in the next item
    int32_t styleNo = 0;        // text style (text, marker, note reference); -1 for other kinds
    int32_t paraNo = 0;         // paragraph style
    uint32_t textStart = 0;     // into Document::text (text, note references and list markers)
    int32_t payload = -1;       // index into the side table of its kind, -1 for none
    // The hyperlink the item lies in: Document::linkOn. A checkpoint on it: Document::checkpointOn.

    bool startsParagraph() const { return flags & kNewParagraph; }
    bool pageBreakBefore() const { return flags & kPageBreakBefore; }
    friend bool operator==(const Item&, const Item&) = default;
};
// Densely formatted RTF gives an item per 17 bytes or so, which makes the items' size count in the
// memory that reading takes (at most 4 x the file's size + 8 MB): what few items need goes in a side table.
// The text's length fits in the bytes after kind and flags, which is why a text item holds at most
// kMaxItemText units.
static_assert(sizeof(Item) <= 20, "items are the bulk of a large document's memory");
constexpr size_t kMaxItemText = UINT16_MAX;
// How deep documents nest: a table cell's or a note's content lies one level below the document
// that holds it. Readers build no deeper; layout and the clipboard format follow no deeper.
constexpr int kMaxNesting = 16;

// Items [first, end) in one hyperlink: Document::linkTargets[linkNo].
struct LinkSpan {
    uint32_t first = 0, end = 0;
    int32_t linkNo = -1;
    friend bool operator==(const LinkSpan&, const LinkSpan&) = default;
};

// A checkpoint placed on an item: the item's index and the checkpoint's number.
struct ItemCheckpoint {
    uint32_t item = 0;
    int32_t checkpointNo = -1;
    friend bool operator==(const ItemCheckpoint&, const ItemCheckpoint&) = default;
};

enum class PictureFormat : uint8_t { Png, Jpeg, Bmp, Wmf, Emf, Invalid };

struct Picture {
    PictureFormat format = PictureFormat::Invalid;
    // The file bytes (BMP with its file header; Invalid: a 24-bit BMP, or none for the sheet's
    // InvalidPicture, which the stand-ins of a document share: see showsInvalidPicture).
    std::vector<uint8_t> data;
    int widthPx = 0, heightPx = 0;
};

class Document;

// A vector of side-table entries that allocates nothing, and takes one pointer, while empty. It has
// the part of std::vector's interface that documents use; it moves but does not copy.
template <typename T>
class SideTable {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    SideTable() = default;
    SideTable(std::initializer_list<T> entries) {
        if (entries.size()) entries_ = std::make_unique<std::vector<T>>(entries);
    }

    size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }
    T& operator[](size_t i) { return (*entries_)[i]; }
    const T& operator[](size_t i) const { return (*entries_)[i]; }
    T& back() { return entries_->back(); }
    const T& back() const { return entries_->back(); }
    T* begin() { return entries_ ? entries_->data() : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return entries_ ? entries_->data() : nullptr; }
    const T* end() const { return begin() + size(); }

    size_t capacity() const { return entries_ ? entries_->capacity() : 0; }
    void reserve(size_t count) { entries().reserve(count); }
    void push_back(const T& entry) { entries().push_back(entry); }
    void push_back(T&& entry) { entries().push_back(std::move(entry)); }
    void insert(const T* at, T entry) {
        const auto index = at - begin();
        std::vector<T>& all = entries();
        all.insert(all.begin() + index, std::move(entry));
    }
    void erase(const T* at) { entries_->erase(entries_->begin() + (at - begin())); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        return entries().emplace_back(std::forward<Args>(args)...);
    }
    void clear() { entries_.reset(); }

    friend bool operator==(const SideTable& a, const SideTable& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    std::vector<T>& entries() {
        if (!entries_) entries_ = std::make_unique<std::vector<T>>();
        return *entries_;
    }
    std::unique_ptr<std::vector<T>> entries_;
};

// Items a block at a time. A block the reader has left behind is packed: an item keeps its text's
// place, its flags and the number of its shape (kind, styles, payload) in 8 bytes, and the block
// keeps each shape once. Densely formatted text alternates among a few shapes, so packing takes
// most of a long document's items from 20 bytes to 8. A block whose items have too many shapes to
// gain stays open.
class ItemBlock {
public:
    static constexpr size_t kSize = size_t(1) << 13;

    ItemBlock() : open_(new Item[kSize]) {}
    bool isPacked() const { return packed_ != nullptr; }
    Item get(size_t at) const { return open_ ? open_[at] : packed_->get(at); }
    const Item& openItem(size_t at) const { return open_[at]; }  // of a block known to be open
    Item& edit(size_t at) {
        if (!open_) unpack();
        return open_[at];
    }
    // Packs the block when that saves room.
    void pack();
    void unpack();
    // Gives items [from, to) the paragraph style `paraNo` without opening a packed block, which
    // may hold part of a paragraph of many blocks.
    void setParaNo(size_t from, size_t to, int32_t paraNo);

private:
    struct Shape {
        ItemKind kind = ItemKind::Text;
        int32_t styleNo = 0, paraNo = 0, payload = -1;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    struct PackedItem {
        uint32_t textStart = 0;
        uint16_t textLength = 0;
        uint16_t shapeAndFlags = 0;  // the shape's number above the two item flags
    };
    struct Packed {
        std::vector<Shape> shapes;
        std::unique_ptr<PackedItem[]> items;
        Item get(size_t at) const {
            const PackedItem packed = items[at];
            const Shape& shape = shapes[packed.shapeAndFlags >> 2];
            Item item;
            item.kind = shape.kind;
            item.flags = uint8_t(packed.shapeAndFlags & 3);
            item.textLength = packed.textLength;
            item.styleNo = shape.styleNo;
            item.paraNo = shape.paraNo;
            item.textStart = packed.textStart;
            item.payload = shape.payload;
            return item;
        }
    };
    static_assert(sizeof(PackedItem) == 8);

    std::unique_ptr<Item[]> open_;
    std::unique_ptr<Packed> packed_;
};

// The items of a document, indexed in order. Three things in how they are kept never show through
// the interface: consecutive empty paragraphs that are alike in every field (bare paragraph marks,
// a few bytes of RTF each) are kept as one item and a count; items live in blocks of fixed size,
// so that growing never copies them nor holds an old and a new array at once; and blocks behind
// the last two are packed (ItemBlock). An index reads the same item as if every item were kept on
// its own and in full; edits go through edit() or back(), which part a run of paragraphs or open a
// packed block when they must.
class ItemList {
public:
    class const_iterator {
    public:
        // What operator-> gives: items are read by value.
        struct Pointer {
            Item item;
            const Item* operator->() const { return &item; }
        };
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = Pointer;
        using reference = Item;
        const_iterator() = default;
        const_iterator(const ItemList* list, size_t index) : list_(list), index_(index) {}
        Item operator*() const { return (*list_)[index_]; }
        Pointer operator->() const { return {(*list_)[index_]}; }
        const_iterator& operator++() { ++index_; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++index_; return was; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }

    private:
        const ItemList* list_ = nullptr;
        size_t index_ = 0;
    };

    ItemList() = default;
    ItemList(std::initializer_list<Item> items) {
        for (const Item& item : items) push_back(item);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Item operator[](size_t i) const { return slotValue(storedIndex(i)); }
    const Item& front() const { return first_[0]; }  // the first item is never part of a run
    const Item& back() const { return openSlot(stored_ - 1); }
    Item& back() {  // the last slot stands for the last item alone unless it holds a run
        return lastSlotIsRun() ? editAmongRuns(size_ - 1) : openSlot(stored_ - 1);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // Item `i` for changing, kept on its own and open first (a change to it changes no other item).
    Item& edit(size_t i) {
        if (!hasRuns()) return editSlot(i);
        const Run& last = extra_->runs.back();  // past the last run, items sit a fixed number of slots back
        if (i >= size_t(last.first) + last.count) return editSlot(i - (size_ - stored_));
        return editAmongRuns(i);
    }
    // Gives the items from `first` on the paragraph style `paraNo`, without opening packed blocks.
    void setParaNo(size_t first, int32_t paraNo);
    // Appends an item. An item that starts a paragraph closes the one before it, which joins the
    // run of empty paragraphs before it when it is one of them and alike in every field.
    void push_back(const Item& item);
    // Keeps the first `count` items.
    void truncate(size_t count);
    void clear();
    // Blocks never copy on growth, so a reservation only sizes the index of blocks.
    void reserve(size_t count);

    // Calls `change` once for every item as kept: a run of paragraphs is changed once for all of
    // them. For changes that map every item alike (style numbers).
    template <typename Change>
    void changeEach(Change change) {
        for (size_t s = 0; s < std::min<size_t>(stored_, kBlockSize); ++s) change(first_[s]);
        for (size_t b = 0; extra_ && b < extra_->blocks.size(); ++b) {
            ItemBlock& block = extra_->blocks[b];
            const bool packed = block.isPacked();
            const size_t used = std::min(kBlockSize, stored_ - (b + 1) * kBlockSize);
            for (size_t at = 0; at < used; ++at) change(block.edit(at));
            if (packed) block.pack();
        }
    }

    // How the items are kept, for tests and measurement: items held, runs of paragraphs among
    // them, and blocks packed.
    size_t itemsHeld() const { return stored_; }
    size_t runsHeld() const { return extra_ ? extra_->runs.size() : 0; }
    size_t blocksPacked() const {
        return extra_ ? size_t(std::count_if(extra_->blocks.begin(), extra_->blocks.end(),
                                             [](const ItemBlock& block) { return block.isPacked(); }))
                      : 0;
    }

private:
    // A run of `count` (at least 2) equal empty paragraphs from item `first`, held at slot `held`.
    struct Run {
        uint32_t first = 0, count = 0, held = 0;
    };
    // What only long documents, or documents with runs, need.
    struct Extra {
        std::vector<ItemBlock> blocks;  // slots kBlockSize on, kBlockSize a block
        std::vector<Run> runs;          // by first item
        size_t lastRun = 0;             // the run found last: walks go item by item
    };
    static constexpr size_t kBlockShift = 13;
    static constexpr size_t kBlockSize = size_t(1) << kBlockShift;
    static_assert(kBlockSize == ItemBlock::kSize);

    Item slotValue(size_t s) const {
        return s < kBlockSize ? first_[s] : extra_->blocks[(s >> kBlockShift) - 1].get(s & (kBlockSize - 1));
    }
    Item& editSlot(size_t s) {
        return s < kBlockSize ? first_[s] : extra_->blocks[(s >> kBlockShift) - 1].edit(s & (kBlockSize - 1));
    }
    // A slot of the last block, which is never packed.
    Item& openSlot(size_t s) { return editSlot(s); }
    const Item& openSlot(size_t s) const {
        return s < kBlockSize ? first_[s] : extra_->blocks[(s >> kBlockShift) - 1].openItem(s & (kBlockSize - 1));
    }
    bool hasRuns() const { return extra_ && !extra_->runs.empty(); }
    bool lastSlotIsRun() const { return hasRuns() && extra_->runs.back().held == stored_ - 1; }
    Item& editAmongRuns(size_t i);
    Extra& extra() {
        if (!extra_) extra_ = std::make_unique<Extra>();
        return *extra_;
    }
    // The run that holds item `i`, or null.
    const Run* runOf(size_t i) const;
    size_t storedIndex(size_t i) const { return hasRuns() ? slotAmongRuns(i) : i; }
    size_t slotAmongRuns(size_t i) const;
    void pushSlot(const Item& item);
    void popSlot();
    void insertCopies(size_t at, size_t count);
    void joinLastParagraph();

    // The first kBlockSize slots grow as a vector does, to a power of two, and never shrink: the
    // capacity follows from the count. They are never packed.
    std::unique_ptr<Item[]> first_;
    uint32_t stored_ = 0;  // slots in use
    uint32_t size_ = 0;    // items as indexed
    std::unique_ptr<Extra> extra_;
};
// Every table cell holds a document: its items cost no more than a vector's room.
static_assert(sizeof(ItemList) <= 24);

// How a side of a cell's border is drawn: a double line takes its width three times (line, gap,
// line), a thick one twice; a hairline is one pixel whatever its width.
enum class CellBorderKind : uint8_t { None, Single, Double, Dotted, Dashed, Thick, Hairline };

struct CellBorder {
    CellBorderKind kind = CellBorderKind::Single;
    uint8_t width = 1;  // pixels, of one line
    Color color = Color::fromSystem(SystemColor::WindowText);
    friend bool operator==(const CellBorder&, const CellBorder&) = default;
};

enum CellSide : uint8_t { kCellLeft, kCellTop, kCellRight, kCellBottom };

// How many pixels a side takes across its edge.
constexpr int borderThickness(const CellBorder& border) {
    switch (border.kind) {
    case CellBorderKind::None: return 0;
    case CellBorderKind::Hairline: return 1;
    case CellBorderKind::Double: return 3 * border.width;
    case CellBorderKind::Thick: return 2 * border.width;
    default: return border.width;
    }
}

struct TableCell {
    std::unique_ptr<Document> content;
    int widthPx = 0;
    int colSpan = 1, rowSpan = 1;  // rowSpan 0: merged into the cell above
    Color background;
    // By CellSide; each is drawn along the cell's edge, centred on it, so that the sides two
    // neighbours give their common edge fall on the same pixels.
    std::array<CellBorder, 4> borders;
    std::array<int, 4> paddingPx{-1, -1, -1, -1};  // by CellSide; -1: the table's cellPadding
};

struct TableRow {
    std::vector<TableCell> cells;
    int heightPx = 0;  // 0: as tall as its content
    int leftPx = 0;    // row indent; rows left of the table's place move it right, keeping their offsets
};

struct Table {
    std::vector<TableRow> rows;
    int cellPadding = 2;  // pixels
    int cellSpacing = 0;  // pixels
    int borderWidth = 0;  // outer border, pixels
    Color borderColor = Color::fromSystem(SystemColor::WindowText);
};

// What a list marker shows lives in Document::text like a text item's, so that a marker costs
// little more than its item: a list paragraph can take fewer than 20 bytes of RTF.
struct ListMarkerInfo {
    int listNo = 0;   // list style
    int level = 0;
    int counter = 0;  // the number this marker shows
};

enum class NoteKind : uint8_t { Footnote, Endnote };

struct Note {
    NoteKind kind = NoteKind::Footnote;
    std::unique_ptr<Document> content;
};

class Document {
public:
    ItemList items;
    std::u16string text;  // the text of every text item and note reference, back to back
    SideTable<Picture> pictures;
    SideTable<Table> tables;
    SideTable<ListMarkerInfo> markers;
    SideTable<Note> notes;
    SideTable<std::u16string> linkTargets;  // kept for copying, never opened
    SideTable<std::u16string> checkpoints;  // checkpoint names (from bookmarks)
    int trailingCheckpoint = -1;              // a checkpoint after the last item, or -1

    // The checkpoint on item `item`, as an index into `checkpoints`, or -1 for none.
    int checkpointOn(size_t item) const {
        if (itemCheckpoints_.empty() || item > itemCheckpoints_.back().item) return -1;
        const ItemCheckpoint* at = findCheckpoint(item);
        return at != itemCheckpoints_.end() && at->item == item ? at->checkpointNo : -1;
    }
    // Puts checkpoint `checkpointNo` on item `item` in place of any it had; -1 takes it away.
    void setCheckpoint(size_t item, int checkpointNo);
    // The hyperlink item `item` lies in, as an index into `linkTargets`, or -1 for none.
    int linkOn(size_t item) const {
        if (linkSpans_.empty() || item >= linkSpans_.back().end) return -1;
        const LinkSpan* at = std::upper_bound(linkSpans_.begin(), linkSpans_.end(), item,
                                              [](size_t wanted, const LinkSpan& span) { return wanted < span.first; });
        return at != linkSpans_.begin() && item < (at - 1)->end ? (at - 1)->linkNo : -1;
    }
    // Puts the last item in hyperlink `linkNo` (-1: in none). Links are set as items are appended.
    void setLastLink(int linkNo) {
        if (linkNo >= 0 || (!linkSpans_.empty() && linkSpans_.back().end >= items.size())) changeLastLink(linkNo);
    }

    std::u16string_view textOf(const Item& item) const {
        return std::u16string_view(text).substr(item.textStart, item.textLength);
    }
    // The marker as shown ("1.", a bullet); empty when the item's range lies outside the text.
    std::u16string_view markerText(const Item& item) const {
        if (item.kind != ItemKind::ListMarker || item.textStart > text.size()) return {};
        return textOf(item);
    }
    bool empty() const { return items.empty(); }
    void clear();

    // Appends a run of text; joins it to the last item when that is a text run of the same style,
    // paragraph and link with no paragraph start in between.
    void appendText(std::u16string_view run, int styleNo, int paraNo, bool newParagraph, int linkNo = -1);
    // Appends `run` to the last item, a text item (or note reference) that ends where the text does. Past kMaxItemText
    // units the text goes on in items of the same style, paragraph and link that start no paragraph
    // or page; they are cut between clusters, never inside a surrogate pair or before a combining mark.
    void extendLastText(std::u16string_view run);
    // Replaces the text from `from` on, which lies in the last item (as for extendLastText), with `tail`.
    void replaceTextTail(size_t from, std::u16string_view tail);
    // Takes away the items from `first` on with their text, which must be the text's end; returns that
    // text. The items taken leave their hyperlinks behind.
    std::u16string takeLastItems(size_t first, std::vector<Item>& taken);
    // Gives the items from `first` on (the last paragraph's) the paragraph style `paraNo`.
    void setParagraphStyle(size_t first, int paraNo) { items.setParaNo(first, paraNo); }
    // Appends any other item; its payload must already be in its side table.
    Item& appendItem(ItemKind kind, int styleNo, int paraNo, bool newParagraph, int32_t payload = -1);
    // Appends a list marker showing `shown` (at most kMaxItemText units). A marker that shows what the
    // marker before it showed (bullets) shares its text.
    Item& appendMarker(const ListMarkerInfo& marker, std::u16string_view shown, int styleNo, int paraNo,
                       bool newParagraph);

private:
    const ItemCheckpoint* findCheckpoint(size_t item) const {
        return std::lower_bound(itemCheckpoints_.begin(), itemCheckpoints_.end(), item,
                                [](const ItemCheckpoint& entry, size_t wanted) { return entry.item < wanted; });
    }

    void changeLastLink(int linkNo);

    SideTable<ItemCheckpoint> itemCheckpoints_;  // by item index; checkpoints are few
    SideTable<LinkSpan> linkSpans_;              // by first item; hyperlinks are few
    uint32_t lastMarkerStart_ = 0;                // the text the last marker showed
    uint16_t lastMarkerLength_ = 0;
};

}  // namespace jov::richtext
