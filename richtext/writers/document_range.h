// A part of a document for the writers: from one position to another, each an item and an offset
// in it. In a text item (or note reference) the offset counts UTF-16 units of its text; any other
// item has length 1 (offset 0 before it, 1 after it). The whole document runs from (0, 0) to
// (items.size(), 0).
#pragma once
#include <cstddef>
#include <vector>

#include "richtext/document/document.h"

namespace jov::richtext {

struct DocumentPosition {
    size_t item = 0;
    size_t offset = 0;
};

struct DocumentRange {
    DocumentPosition start;
    DocumentPosition end;
    static DocumentRange whole(const Document& document) { return {{0, 0}, {document.items.size(), 0}}; }
};

// The length of an item in range offsets (see above).
size_t itemLength(const Item& item);

// One item's share of a range: units [from, to) of it.
struct RangePiece {
    size_t item;
    size_t from, to;
    bool whole(const Document& document) const { return from == 0 && to == itemLength(document.items[item]); }
};

// The non-empty pieces of `range`, in order; positions beyond the document are clamped to it, and
// an end before the start gives nothing.
std::vector<RangePiece> piecesOf(const Document& document, const DocumentRange& range);

// Whether `range` covers the end of the document (so a checkpoint after the last item belongs to it).
bool reachesEnd(const Document& document, const DocumentRange& range);

}  // namespace jov::richtext
