/*
 * Cuts a document range into per-item pieces and answers questions about it. Both ends are first
 * clamped to the document; forEachPiece then walks the items between them, and piecesOf and
 * contentOf differ only in what they do with each piece. Offsets are half-open, and the position
 * after the last item is (items.size(), 0).
 */
#include "richtext/writers/document_range.h"

#include <algorithm>

namespace jov::richtext {

size_t itemLength(const Item& item) {
    return item.kind == ItemKind::Text || item.kind == ItemKind::NoteReference ? item.textLength : 1;
}

namespace {

// With three items, item 7 becomes (3, 0); offset 9 in a text item of length 5 becomes 5.
DocumentPosition clamp(const Document& document, DocumentPosition position) {
    if (position.item >= document.items.size()) return {document.items.size(), 0};
    position.offset = std::min(position.offset, itemLength(document.items[position.item]));
    return position;
}

// Calls visit(piece) for each non-empty piece of `range`, in order.
template <typename Visit>
void forEachPiece(const Document& document, const DocumentRange& range, Visit visit) {
    const DocumentPosition start = clamp(document, range.start);
    const DocumentPosition end = clamp(document, range.end);
    if (end.item < start.item || (end.item == start.item && end.offset <= start.offset)) return;
    // The end item may equal items.size(), as in a whole-document range, so the index needs its
    // own bound.
    for (size_t i = start.item; i <= end.item && i < document.items.size(); ++i) {
        // For text items of lengths 5, 0 and 4, the range (0, 2) to (2, 3) gives [2, 5), [0, 0)
        // and [0, 3).
        const size_t from = i == start.item ? start.offset : 0;
        const size_t to = i == end.item ? end.offset : itemLength(document.items[i]);
        // An empty text item still carries a paragraph start, so keep it when it lies inside.
        if (from < to || (from == 0 && to == 0 && i != end.item)) visit(RangePiece{i, from, to});
    }
}

}  // namespace

std::vector<RangePiece> piecesOf(const Document& document, const DocumentRange& range) {
    std::vector<RangePiece> pieces;
    forEachPiece(document, range, [&](const RangePiece& piece) { pieces.push_back(piece); });
    return pieces;
}

RangeContent contentOf(const Document& document, const DocumentRange& range) {
    RangeContent content;
    forEachPiece(document, range, [&](const RangePiece& piece) {
        const Item& item = document.items[piece.item];
        ++content.pieces;
        if (item.kind == ItemKind::Text || item.kind == ItemKind::NoteReference)
            content.textUnits += piece.to - piece.from;
        // A picture whose payload is no valid index still counts as a piece but adds no bytes.
        if (item.kind == ItemKind::Picture && item.payload >= 0 && size_t(item.payload) < document.pictures.size())
            content.pictureBytes += document.pictures[size_t(item.payload)].data.size();
    });
    return content;
}

// The end must clamp to (items.size(), 0); a range stopping after the last unit of the last item
// does not count.
bool reachesEnd(const Document& document, const DocumentRange& range) {
    return clamp(document, range.end).item == document.items.size() &&
           clamp(document, range.start).item <= document.items.size();
}

}  // namespace jov::richtext
