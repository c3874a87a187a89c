/*
 * Maps points to caret stops, and caret stops back to rectangles, over a display list and the
 * lists nested in its table cells. A point is narrowed to a line, then a piece, then a cluster or
 * one half of the piece; a table passes it on to the cell under it. The other direction follows a
 * path with listAt, which adds up the cells' offsets, so a rectangle computed in the innermost
 * list can be shifted to root coordinates.
 */
#include "richtext/selection/hit_test.h"

#include <algorithm>

#include "richtext/document/item_text.h"
#include "richtext/document/text_clusters.h"
#include "richtext/layout/run_spacing.h"

namespace jov::richtext {

namespace {

// The pieces of a line that hold caret stops: the list marker is none.
std::pair<uint32_t, uint32_t> contentPieces(const DisplayList& list, const Line& line) {
    uint32_t first = line.firstPiece, end = line.firstPiece + line.pieceCount;
    // A marker alone on its line is kept, so the result is not empty and callers can index both
    // first and end - 1. This relies on the line having at least one piece.
    if (end - first > 1 && list.pieces[first].kind == PieceKind::Marker) ++first;
    return {first, end};
}

// A text piece can cover part of its item: start 10 and length 5 end at offset 15. Other objects
// end at 1, the stop after them.
uint32_t pieceEndOffset(const Piece& p) {
    return p.kind == PieceKind::Text || p.kind == PieceKind::Tab ? p.start + p.length : 1;
}

// Sets *table only when the cell is found.
const CellBox* findCell(const DisplayList& list, const CellRef& ref, const TableBox** table) {
    for (const TableBox& box : list.tables) {
        if (box.item != ref.tableItem) continue;
        for (const CellBox& cell : box.cells) {
            if (cell.row == ref.row && cell.column == ref.column) {
                *table = &box;
                return &cell;
            }
        }
    }
    return nullptr;
}

// The top-left corner of a table's piece.
const Piece* tablePiece(const DisplayList& list, int32_t item) {
    size_t line = list.lineOfPosition(item, 0);
    if (line >= list.lines.size()) return nullptr;
    const Line& l = list.lines[line];
    for (uint32_t k = l.firstPiece; k < l.firstPiece + l.pieceCount; ++k)
        if (list.pieces[k].kind == PieceKind::Table && list.pieces[k].item == item) return &list.pieces[k];
    return nullptr;
}

}  // namespace

Hit hitTest(Layouter& layouter, const DisplayList& list, DocPoint point) {
    Hit hit;
    if (list.lines.empty() || !list.document) return hit;
    const Document& doc = *list.document;
    // The clamp keeps a point below the last line on that line.
    size_t lineNo = std::min(list.lineAtOrBelow(point.y), list.lines.size() - 1);
    const Line& line = list.lines[lineNo];
    hit.line = lineNo;
    // Affects overContent alone; a point above or below the line still gets a caret stop from its
    // x.
    const bool withinLine = point.y >= line.top && point.y < line.bottom();
    auto [first, end] = contentPieces(list, line);
    const Piece& head = list.pieces[first];
    const Piece& tail = list.pieces[end - 1];
    if (point.x < head.x) {
        hit.position.at = {head.item, head.kind == PieceKind::Text || head.kind == PieceKind::Tab ? head.start : 0};
        return hit;
    }
    // Right edges are exclusive, so x equal to tail.right() already counts as past the line. Both
    // early returns leave overContent false and the unit unset.
    if (point.x >= tail.right()) {
        hit.position.at = {tail.item, pieceEndOffset(tail)};
        return hit;
    }
    // Takes the first piece whose right edge lies beyond x, so a point in a gap goes to the piece
    // after it. The test against the tail above guarantees such a piece.
    uint32_t k = first;
    while (k + 1 < end && point.x >= list.pieces[k].right()) ++k;
    const Piece& p = list.pieces[k];
    hit.overContent = withinLine;
    hit.unit.at = {p.item, p.kind == PieceKind::Text || p.kind == PieceKind::Tab ? p.start : 0};
    // For a piece at x 20 with width 10, 24 is in the first half and 25 in the second.
    const bool firstHalf = point.x < p.x + p.width / 2;
    switch (p.kind) {
    case PieceKind::Table: {
        const TableBox& box = list.tables[size_t(p.index)];
        for (const CellBox& cell : box.cells) {
            // A point on no cell with content falls out of the loop and selects the stop before or
            // after the whole table.
            if (!cell.rect.offset(p.x, p.y).contains(point) || !cell.content) continue;
            DocPoint origin{p.x + cell.contentOrigin.x, p.y + cell.contentOrigin.y};
            Hit inner = hitTest(layouter, *cell.content, {point.x - origin.x, point.y - origin.y});
            CellRef ref{p.item, cell.row, cell.column};
            // The inner path is relative to the cell, so this level's cell goes in front; after
            // the recursion the path reads from the outermost table inwards.
            inner.position.path.insert(inner.position.path.begin(), ref);
            inner.unit.path.insert(inner.unit.path.begin(), ref);
            return inner;
        }
        hit.position.at = {p.item, firstHalf ? 0u : 1u};
        return hit;
    }
    case PieceKind::Text: {
        std::vector<int> advances;
        pieceAdvances(layouter.metrics(), doc, p, advances);
        std::u16string_view text = itemText(doc, doc.items[size_t(p.item)]);
        int x = p.x;
        size_t u = 0;
        while (u < advances.size()) {
            // Offsets in the item are converted to offsets in the piece. With p.start 10 and u 2,
            // the boundary sought is at or after 13; a surrogate pair at 12 and 13 ends at 14,
            // giving 4.
            size_t clusterEnd = clusterEndAtOrAfter(text, p.start + u + 1) - p.start;
            // A cluster may run past the end of the piece, where there are no advances to add.
            clusterEnd = std::min(clusterEnd, advances.size());
            int width = 0;
            for (size_t v = u; v < clusterEnd; ++v) width += advances[v];
            // The last cluster takes the point even if the advances add up to less than the
            // piece's width.
            if (point.x < x + width || clusterEnd >= advances.size()) {
                hit.unit.at.offset = p.start + uint32_t(u);
                // The caret goes to the nearer side of the cluster: for one at x 30 and 8 wide, 33
                // lands before it and 34 after it.
                hit.position.at = {p.item, p.start + uint32_t(point.x < x + width / 2 ? u : clusterEnd)};
                return hit;
            }
            x += width;
            u = clusterEnd;
        }
        // Reached only when the piece has no advances.
        hit.position.at = {p.item, p.start};
        return hit;
    }
    case PieceKind::Tab:
        hit.position.at = {p.item, p.start + (firstHalf ? 0u : 1u)};
        return hit;
    default:
        hit.position.at = {p.item, firstHalf ? 0u : 1u};
        return hit;
    }
}

// An empty path gives the root itself with origin (0, 0). On failure *origin is left untouched.
const DisplayList* listAt(const DisplayList& root, const std::vector<CellRef>& path, DocPoint* origin) {
    const DisplayList* list = &root;
    DocPoint at;
    for (const CellRef& ref : path) {
        const TableBox* table = nullptr;
        const CellBox* cell = findCell(*list, ref, &table);
        const Piece* piece = cell ? tablePiece(*list, ref.tableItem) : nullptr;
        if (!cell || !cell->content || !piece) return nullptr;
        at.x += piece->x + cell->contentOrigin.x;
        at.y += piece->y + cell->contentOrigin.y;
        list = cell->content.get();
    }
    if (origin) *origin = at;
    return list;
}

DocRect caretRect(Layouter& layouter, const DisplayList& list, TextPos pos) {
    if (list.lines.empty() || !list.document) return {};
    const size_t lineNo = std::min(list.lineOfPosition(pos.item, pos.offset), list.lines.size() - 1);
    const Line& line = list.lines[lineNo];
    auto [first, end] = contentPieces(list, line);
    // Fallback for a position that matches no piece of the line: the caret stands at the start of
    // the content.
    int x = list.pieces[first].x;
    for (uint32_t k = first; k < end; ++k) {
        const Piece& p = list.pieces[k];
        if (p.item != pos.item) continue;
        if (p.kind == PieceKind::Text) {
            // One item may have several pieces on a line. An offset shared by two of them, such as
            // 5 between 0..5 and 5..9, is drawn at the end of the first.
            if (pos.offset < p.start || pos.offset > p.start + p.length) continue;
            std::vector<int> advances;
            pieceAdvances(layouter.metrics(), *list.document, p, advances);
            x = p.x;
            // Adds the advances before the offset: offset 7 in a piece starting at 5 adds the
            // first two.
            for (uint32_t u = 0; u < pos.offset - p.start && u < advances.size(); ++u) x += advances[u];
        } else if (p.kind == PieceKind::Tab) {
            if (pos.offset < p.start || pos.offset > p.start + 1) continue;
            x = pos.offset == p.start ? p.x : p.right();
        } else {
            x = pos.offset == 0 ? p.x : p.right();
        }
        break;
    }
    return {x, line.top, x + 1, line.bottom()};
}

DocRect caretRectInRoot(Layouter& layouter, const DisplayList& root, const Position& pos) {
    DocPoint origin;
    const DisplayList* list = listAt(root, pos.path, &origin);
    if (!list) return {};
    return caretRect(layouter, *list, pos.at).offset(origin.x, origin.y);
}

// The range's path stays empty because the list does not know its own place; a line number out of
// range gives an empty range.
DocRange lineRange(const DisplayList& list, size_t line) {
    DocRange range;
    if (line >= list.lines.size()) return range;
    auto [first, end] = contentPieces(list, list.lines[line]);
    const Piece& head = list.pieces[first];
    const Piece& tail = list.pieces[end - 1];
    range.start = {head.item, head.kind == PieceKind::Text || head.kind == PieceKind::Tab ? head.start : 0};
    range.end = {tail.item, pieceEndOffset(tail)};
    return range;
}

}  // namespace jov::richtext
