// The result of laying out a document: lines of positioned pieces (text runs, tabs, list markers,
// pictures, tables, rules), paragraph frames (borders and backgrounds), table cells with their own
// nested display lists, and the marks (checkpoints, page breaks) painted over the text. Painting
// replays it, hit-testing and selection read it; nothing in it refers to the platform but font ids.
// Coordinates are pixels from the top-left corner of the laid-out document (a table cell's nested
// list: from the top-left corner of the cell's content box); every y is 64-bit (common/geometry.h).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/color.h"
#include "common/geometry.h"
#include "richtext/document/document.h"
#include "richtext/layout/font_metrics.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

enum class PieceKind : uint8_t {
    Text,     // a run of one text item (or note reference) without tabs
    Tab,      // one tab character of a text item, as wide as the way to the next tab stop
    Marker,   // the marker of a list paragraph (the item's marker text, in the list level's font)
    Picture,  // Document::pictures[index]
    Table,    // DisplayList::tables[index]
    Rule,     // a horizontal break across the text width
};

struct Piece {
    PieceKind kind = PieceKind::Text;
    int8_t letterSpacing = 0;      // Text: pixels added to every cluster (run_spacing.h)
    int32_t item = 0;              // index into the document's items
    uint32_t start = 0;            // Text, Tab: offset into the item's text; others 0
    uint32_t length = 0;           // Text, Tab: units covered; others 1
    int32_t x = 0, width = 0;
    int64_t y = 0;                 // Text, Tab, Marker: baseline (vertical shift applied); others: top
    int32_t height = 0;            // Picture: height; Rule: thickness; text kinds: font height; Table: see
                                   // TableBox::height (this one saturates)
    FontId font = 0;               // Text, Marker
    int32_t index = -1;            // Picture: into Document::pictures; Table: into DisplayList::tables
    // Justification: the first `justifiedSpaces` spaces of a Text run are widened by spaceExtra
    // pixels, the first spaceExtraPlusOne of them by one pixel more (trailing spaces never are).
    // Painting and hit-testing rebuild the advances from these and the font (run_spacing.h).
    int32_t justifiedSpaces = 0;
    int32_t spaceExtra = 0;
    int32_t spaceExtraPlusOne = 0;

    int right() const { return x + width; }
};

struct Line {
    int64_t top = 0, height = 0, baseline = 0;
    uint32_t firstPiece = 0, pieceCount = 0;  // into DisplayList::pieces; never empty
    int32_t paragraphItem = 0;                // the first item of the line's paragraph
    bool lastInParagraph = false;

    int64_t bottom() const { return top + height; }
};

// A paragraph border and background, drawn behind the text; consecutive paragraphs with the same
// frame settings share one frame.
struct ParagraphFrame {
    DocRect textBox;          // the text area of the paragraphs, before offsets
    int32_t paraNo = 0;       // the paragraph style that gives border and background
    DocRect background;       // textBox grown by the background offsets
    DocRect border;              // textBox grown by the border offsets: the border's inner edge
};

struct DisplayList;

struct CellBox {
    int row = 0, column = 0;
    DocRect rect;              // relative to the table's top-left corner
    DocPoint contentOrigin;      // where the nested list's (0, 0) lies, relative to the table
    Color background;
    std::array<CellBorder, 4> borders;  // by CellSide, drawn centred on the rect's edges
    const Document* document = nullptr;     // the cell's content, null for an empty cell
    std::unique_ptr<DisplayList> content;   // null when the cell is empty or nested too deep
};

struct TableBox {
    int32_t item = 0;
    int width = 0;
    int64_t height = 0;
    int borderWidth = 0;
    Color borderColor;
    std::vector<CellBox> cells;
};

enum class MarkKind : uint8_t {
    Checkpoint,       // dotted line across the width at y, dot at x
    FinalCheckpoint,  // a checkpoint after the last item: the dotted line only
    PageBreak,        // the item at `item` starts a new page: a line with a triangle at y
};

struct Mark {
    MarkKind kind = MarkKind::Checkpoint;
    int64_t y = 0;
    int32_t x = 0;
    int32_t item = -1;
};

struct DisplayList {
    const Document* document = nullptr;
    std::vector<Line> lines;                // top to bottom, in document order
    std::vector<Piece> pieces;              // line by line, left to right within a line
    std::vector<ParagraphFrame> frames;     // top to bottom
    std::vector<TableBox> tables;
    std::vector<Mark> marks;                // top to bottom
    int layoutWidth = 0;                    // the width laid out for, margins included
    int textLeft = 0, textRight = 0;        // the text area between the margins
    int width = 0;                          // the content's extent: >= layoutWidth when an item is wider
    int64_t height = 0;                     // the content's extent, margins included

    // The first line whose bottom lies below y (lines.size() when none).
    size_t lineAtOrBelow(int64_t y) const;
    // The line that shows position (item, offset): the last line starting at or before it.
    size_t lineOfPosition(int item, uint32_t offset) const;
};

}  // namespace jov::richtext
