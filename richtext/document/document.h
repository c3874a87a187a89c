// The document a rich-text view shows: an ordered list of items that refer to the style sheet
// by number. Items are small and fixed-size; the text of all text items lives in one UTF-16
// buffer, and the rarer payloads (pictures, tables, notes, link targets, checkpoints) live in
// side tables that items index. A table cell holds a Document of its own.
#pragma once
#include <cstdint>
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
    ListMarker,     // the marker of a list paragraph; Document::markers[payload]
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
    int32_t styleNo = 0;        // text style (text, marker, note reference); -1 for other kinds
    int32_t paraNo = 0;         // paragraph style
    uint32_t textStart = 0;     // into Document::text (text and note references)
    uint32_t textLength = 0;
    int32_t payload = -1;       // index into the side table of its kind, -1 for none
    int32_t linkNo = -1;        // index into Document::linkTargets; -1 outside any hyperlink
    int32_t checkpointNo = -1;  // index into Document::checkpoints of a checkpoint on this item

    bool startsParagraph() const { return flags & kNewParagraph; }
    bool pageBreakBefore() const { return flags & kPageBreakBefore; }
};

enum class PictureFormat : uint8_t { Png, Jpeg, Bmp, Wmf, Emf, Invalid };

struct Picture {
    PictureFormat format = PictureFormat::Invalid;
    std::vector<uint8_t> data;  // the file bytes (BMP with its file header; Invalid: a 24-bit BMP)
    int widthPx = 0, heightPx = 0;
};

class Document;

struct TableCell {
    std::unique_ptr<Document> content;
    int widthPx = 0;
    int colSpan = 1, rowSpan = 1;  // rowSpan 0: merged into the cell above
    Color background;
    int borderWidth = 1;           // pixels, 0 for none
    Color borderColor = Color::fromSystem(SystemColor::WindowText);
};

struct TableRow {
    std::vector<TableCell> cells;
    int heightPx = 0;  // 0: as tall as its content
    int leftPx = 0;    // row indent
};

struct Table {
    std::vector<TableRow> rows;
    int cellPadding = 2;  // pixels
    int cellSpacing = 0;  // pixels
    int borderWidth = 0;  // outer border, pixels
    Color borderColor = Color::fromSystem(SystemColor::WindowText);
};

struct ListMarkerInfo {
    int listNo = 0;   // list style
    int level = 0;
    int counter = 0;  // the number this marker shows
    std::u16string text;  // the marker as shown ("1.", bullet)
};

enum class NoteKind : uint8_t { Footnote, Endnote };

struct Note {
    NoteKind kind = NoteKind::Footnote;
    std::unique_ptr<Document> content;
};

class Document {
public:
    std::vector<Item> items;
    std::u16string text;  // the text of every text item and note reference, back to back
    std::vector<Picture> pictures;
    std::vector<Table> tables;
    std::vector<ListMarkerInfo> markers;
    std::vector<Note> notes;
    std::vector<std::u16string> linkTargets;  // kept for copying, never opened
    std::vector<std::u16string> checkpoints;  // checkpoint names (from bookmarks)
    int trailingCheckpoint = -1;              // a checkpoint after the last item, or -1

    std::u16string_view textOf(const Item& item) const {
        return std::u16string_view(text).substr(item.textStart, item.textLength);
    }
    bool empty() const { return items.empty(); }
    void clear();

    // Appends a run of text; joins it to the last item when that is a text run of the same style,
    // paragraph and link with no paragraph start or checkpoint in between.
    void appendText(std::u16string_view run, int styleNo, int paraNo, bool newParagraph, int linkNo = -1);
    // Appends any other item; its payload must already be in its side table.
    Item& appendItem(ItemKind kind, int styleNo, int paraNo, bool newParagraph, int32_t payload = -1);
};

}  // namespace jov::richtext
