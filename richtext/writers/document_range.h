// A part of a document for the writers: from one position to another, each an item and an offset
// in it. In a text item (or note reference) the offset counts UTF-16 units of its text; any other
// item has length 1 (offset 0 before it, 1 after it). The whole document runs from (0, 0) to
// (items.size(), 0).
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/selection/position.h"

namespace jov::richtext {

struct DocumentPosition {
    size_t item = 0;
    size_t offset = 0;
};

struct DocumentRange {
    DocumentPosition start;
    DocumentPosition end;
    static DocumentRange whole(const Document& document) { return {{0, 0}, {document.items.size(), 0}}; }
    // A selection's range, within the document its path leads to (the caller resolves the path).
    static DocumentRange of(const DocRange& range) {
        return {{size_t(std::max(range.start.item, 0)), range.start.offset},
                {size_t(std::max(range.end.item, 0)), range.end.offset}};
    }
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

// What a range holds, for writers that make room for their output before writing it: UTF-16 units of
// text (text items and note references), pieces, and bytes of pictures; nested documents aside.
struct RangeContent {
    size_t textUnits = 0, pieces = 0, pictureBytes = 0;
};
RangeContent contentOf(const Document& document, const DocumentRange& range);

// Whether `range` covers the end of the document (so a checkpoint after the last item belongs to it).
bool reachesEnd(const Document& document, const DocumentRange& range);

}  // namespace jov::richtext
