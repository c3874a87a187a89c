// The document a rich-text view shows: an ordered list of items that refer to the style sheet
// by number. Items are small and fixed-size; the text of all text items lives in one UTF-16
// buffer, and the rarer payloads (pictures, tables, notes, link targets, checkpoints) live in
// side tables that items index; the few items that carry a checkpoint are listed in a side table
// too, so that every item need not hold room for one. A table cell holds a Document of its own,
// so an empty document is kept small: a side table costs one pointer until its first entry.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/color.h"
#include "richtext/document/item_list.h"

namespace jov::richtext {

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
