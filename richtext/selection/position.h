// Places in a document as selection and the hidden caret keep them: an item and an offset in it
// (text items: 0..length in UTF-16 units; other items: 0 before, 1 after), inside the document
// reached through a path of table cells (empty for the view's own document).
#pragma once
#include <compare>
#include <cstdint>
#include <vector>

namespace jov::richtext {

struct TextPos {
    int32_t item = 0;
    uint32_t offset = 0;
    friend auto operator<=>(const TextPos&, const TextPos&) = default;
    friend bool operator==(const TextPos&, const TextPos&) = default;
};

// One step into a table cell: the table's item in the outer document and the cell's place.
struct CellRef {
    int32_t tableItem = 0;
    int32_t row = 0, column = 0;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

struct Position {
    std::vector<CellRef> path;
    TextPos at;
    friend bool operator==(const Position&, const Position&) = default;
};

// A range [start, end) of positions in one document (the one `path` leads to).
struct DocRange {
    std::vector<CellRef> path;
    TextPos start, end;
    bool empty() const { return !(start < end); }
    friend bool operator==(const DocRange&, const DocRange&) = default;
};

}  // namespace jov::richtext
