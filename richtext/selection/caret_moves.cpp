/*
 * Computes where the caret goes next in a laid-out document whose tables hold nested documents.
 * Sideways moves try to enter a table first, then walk the caret's own document, and leave the
 * cell when that walk does not move. Vertical moves try the neighbouring line, then a cell beyond
 * the current one, then climb to the enclosing list and repeat. A path that no longer matches the
 * layout ends a move with the old position or with none, so callers need no check of their own.
 */
#include "richtext/selection/caret_moves.h"

#include <algorithm>

#include "richtext/selection/hit_test.h"
#include "richtext/selection/text_walk.h"

namespace jov::richtext {

namespace {

// Cells that fail this test are skipped as landing places, so landInCell can take lines.size() - 1
// without wrapping below zero.
bool holdsStops(const CellBox& cell) { return cell.document && cell.content && !cell.content->lines.empty(); }

bool isTable(const Document& doc, int32_t item) {
    return item >= 0 && size_t(item) < doc.items.size() && doc.items[size_t(item)].kind == ItemKind::Table;
}

// The range test on the index belongs here because callers use the returned piece's index on
// list.tables unchecked.
const Piece* tablePieceOnLine(const DisplayList& list, size_t line) {
    const Line& l = list.lines[line];
    for (uint32_t k = l.firstPiece; k < l.firstPiece + l.pieceCount; ++k) {
        const Piece& p = list.pieces[k];
        if (p.kind == PieceKind::Table && p.index >= 0 && size_t(p.index) < list.tables.size()) return &p;
    }
    return nullptr;
}

// The piece that shows table item `item` (a table is alone on its line).
const Piece* tablePiece(const DisplayList& list, int32_t item) {
    const size_t line = list.lineOfPosition(item, 0);
    if (line >= list.lines.size()) return nullptr;
    const Piece* p = tablePieceOnLine(list, line);
    // The line may hold a table that is another item; using its piece would search the wrong box
    // for the cell.
    return p && p->item == item ? p : nullptr;
}

// The path is taken by value, so the caller's outer path stays usable for further cells.
std::vector<CellRef> into(std::vector<CellRef> path, int32_t item, const CellBox& cell) {
    path.push_back({item, cell.row, cell.column});
    return path;
}

// The cell position of `ref` in its table's reading order, or cells.size().
size_t cellIndex(const TableBox& box, const CellRef& ref) {
    for (size_t i = 0; i < box.cells.size(); ++i)
        if (box.cells[i].row == ref.row && box.cells[i].column == ref.column) return i;
    return box.cells.size();
}

// Out of the caret's cell to the next (previous) cell holding stops, or to the stop after (before)
// the table.
Position leaveCell(const DisplayList& root, const Position& caret, bool forward) {
    // Needs a non-empty path; step ensures this by returning earlier for a caret in the root
    // document.
    std::vector<CellRef> outer(caret.path.begin(), caret.path.end() - 1);
    const CellRef ref = caret.path.back();
    const DisplayList* list = listAt(root, outer);
    const Piece* piece = list ? tablePiece(*list, ref.tableItem) : nullptr;
    if (!piece) return caret;
    const TableBox& box = list->tables[size_t(piece->index)];
    const size_t here = cellIndex(box, ref);
    if (here == box.cells.size()) return caret;
    if (forward) {
        for (size_t i = here + 1; i < box.cells.size(); ++i)
            if (holdsStops(box.cells[i]))
                return {into(outer, ref.tableItem, box.cells[i]), documentStart(*box.cells[i].document)};
        // Offset 1 is the stop after an object: leaving the last cell of table item 4 gives {4, 1}
        // in the outer document.
        return {outer, {ref.tableItem, 1}};
    }
    // The test runs before the decrement takes effect in the body, so from cell 2 this visits 1
    // and 0, and from cell 0 it visits nothing.
    for (size_t i = here; i-- > 0;)
        if (holdsStops(box.cells[i]))
            return {into(outer, ref.tableItem, box.cells[i]), documentEnd(*box.cells[i].document)};
    return {outer, {ref.tableItem, 0}};
}

// Into the table at `item` of `list`: its first (last) cell holding stops, at the cell's start
// (end); nothing when no cell holds a stop.
std::optional<Position> enterTable(const DisplayList& list, const std::vector<CellRef>& path, int32_t item,
                                   bool forward) {
    const Piece* piece = tablePiece(list, item);
    if (!piece) return std::nullopt;
    const auto& cells = list.tables[size_t(piece->index)].cells;
    if (forward) {
        for (const CellBox& cell : cells)
            if (holdsStops(cell)) return Position{into(path, item, cell), documentStart(*cell.document)};
    } else {
        for (auto it = cells.rbegin(); it != cells.rend(); ++it)
            if (holdsStops(*it)) return Position{into(path, item, *it), documentEnd(*it->document)};
    }
    return std::nullopt;
}

// Shared by both directions; a caret whose path leads to no list comes back unchanged.
Position step(const DisplayList& root, const Position& caret, bool word, bool forward) {
    const DisplayList* list = listAt(root, caret.path);
    if (!list || !list->document) return caret;
    const Document& doc = *list->document;
    const TextPos at = caret.at;
    // Only the stop facing the table leads inside: offset 0 going forward, 1 going back. If no
    // cell can take the caret, the ordinary walk below crosses the table as one object.
    if (isTable(doc, at.item) && at.offset == (forward ? 0u : 1u))
        if (auto inside = enterTable(*list, caret.path, at.item, forward)) return *inside;
    const TextPos next = forward ? (word ? nextWordStart(doc, at) : nextStop(doc, at))
                                 : (word ? previousWordStart(doc, at) : previousStop(doc, at));
    // An unchanged position is taken as the end of this document. In the root it is returned as it
    // is; in a cell it is the signal to leave.
    if (next != at || caret.path.empty()) return {caret.path, next};
    return leaveCell(root, caret, forward);
}

// Of the cells that hold stops and pass `keep`, those nearest the edge the move comes from (the
// smallest top going down, the largest bottom going up); of those, the one under x or nearest it.
template <class Keep>
const CellBox* pickCell(const TableBox& box, int tableLeft, int rootX, bool down, Keep keep) {
    const CellBox* best = nullptr;
    for (const CellBox& cell : box.cells) {
        if (!holdsStops(cell) || !keep(cell)) continue;
        if (!best) {
            best = &cell;
            continue;
        }
        // Bottoms are negated so that the smaller value wins both ways: going up, bottoms 40 and
        // 60 become -40 and -60, and 60 is chosen.
        const int64_t edge = down ? cell.rect.top : -cell.rect.bottom;
        const int64_t bestEdge = down ? best->rect.top : -best->rect.bottom;
        // The right edge is exclusive. For a cell from 10 to 50, x 4 is 6 away, x 49 is 0 away and
        // x 50 is 1 away.
        auto distance = [&](const CellBox& c) {
            const int left = tableLeft + c.rect.left, right = tableLeft + c.rect.right;
            return rootX < left ? left - rootX : rootX >= right ? rootX - right + 1 : 0;
        };
        // Both comparisons are strict, so a complete tie keeps the cell that comes earlier in the
        // table's order.
        if (edge < bestEdge || (edge == bestEdge && distance(cell) < distance(*best))) best = &cell;
    }
    return best;
}

// Declared ahead because landOn and landInCell call each other, going one table level deeper each
// round.
Position landOn(Layouter& layouter, const DisplayList& list, const std::vector<CellRef>& path, DocPoint origin,
                size_t line, int rootX, bool down);

Position landInCell(Layouter& layouter, const Piece& table, const CellBox& cell, const std::vector<CellRef>& path,
                    DocPoint origin, int rootX, bool down) {
    // Sums the list's origin, the table piece's place and the content's place in the table: x
    // values 100, 10 and 5 put the nested list at 115.
    const DocPoint inner{origin.x + table.x + cell.contentOrigin.x, origin.y + table.y + cell.contentOrigin.y};
    const DisplayList& content = *cell.content;
    return landOn(layouter, content, into(path, table.item, cell), inner, down ? 0 : content.lines.size() - 1, rootX,
                  down);
}

// The stop on `line` of `list` (its (0, 0) at `origin` in root coordinates) nearest rootX; a
// table's line is entered at the row that the move meets first.
Position landOn(Layouter& layouter, const DisplayList& list, const std::vector<CellRef>& path, DocPoint origin,
                size_t line, int rootX, bool down) {
    // When no cell holds a stop, control falls through and the line is treated like any other.
    if (const Piece* table = tablePieceOnLine(list, line)) {
        const TableBox& box = list.tables[size_t(table->index)];
        if (const CellBox* cell = pickCell(box, origin.x + table->x, rootX, down, [](const CellBox&) { return true; }))
            return landInCell(layouter, *table, *cell, path, origin, rootX, down);
    }
    // The x is shifted into this list's coordinates, and the line's own top serves as y so that
    // the hit falls on this line.
    const Hit hit = hitTest(layouter, list, {rootX - origin.x, list.lines[line].top});
    return {path, hit.position.at};
}

// Works outwards from the innermost list. rootX stays in root coordinates at each level, and only
// origin changes as the path gets shorter.
std::optional<Position> lineStep(Layouter& layouter, const DisplayList& root, const Position& caret, int rootX,
                                 bool down) {
    std::vector<CellRef> path = caret.path;
    DocPoint origin;
    const DisplayList* list = listAt(root, path, &origin);
    if (!list || list->lines.empty()) return std::nullopt;
    size_t line = std::min(list->lineOfPosition(caret.at.item, caret.at.offset), list->lines.size() - 1);
    for (;;) {
        // Going up, line > 0 must hold before line - 1 is formed, since the index is unsigned.
        if (down ? line + 1 < list->lines.size() : line > 0)
            return landOn(layouter, *list, path, origin, down ? line + 1 : line - 1, rootX, down);
        if (path.empty()) return std::nullopt;
        // The cell's last (first) line: the row below (above) in the same table, else past the table.
        const CellRef ref = path.back();
        path.pop_back();
        // Overwrites origin with that of the enclosing list, which pickCell and landInCell need
        // from here on.
        list = listAt(root, path, &origin);
        const Piece* table = list ? tablePiece(*list, ref.tableItem) : nullptr;
        if (!table) return std::nullopt;
        const TableBox& box = list->tables[size_t(table->index)];
        const size_t here = cellIndex(box, ref);
        if (here == box.cells.size()) return std::nullopt;
        const DocRect from = box.cells[here].rect;
        // Compares edges instead of row numbers, so spanning cells work: leaving a cell with
        // bottom 60 downwards rejects a neighbour with top 30 and accepts one with top 60.
        auto beyond = [&](const CellBox& c) { return down ? c.rect.top >= from.bottom : c.rect.bottom <= from.top; };
        if (const CellBox* cell = pickCell(box, origin.x + table->x, rootX, down, beyond))
            return landInCell(layouter, *table, *cell, path, origin, rootX, down);
        // No cell lies beyond, so the table's own line becomes the start and the next round looks
        // past the table, or climbs again if the table itself sits in a cell.
        line = list->lineOfPosition(ref.tableItem, 0);
    }
}

}  // namespace

Position stepForward(const DisplayList& root, const Position& caret, bool word) {
    return step(root, caret, word, true);
}

Position stepBackward(const DisplayList& root, const Position& caret, bool word) {
    return step(root, caret, word, false);
}

std::optional<Position> lineBelow(Layouter& layouter, const DisplayList& root, const Position& caret, int rootX) {
    return lineStep(layouter, root, caret, rootX, true);
}

std::optional<Position> lineAbove(Layouter& layouter, const DisplayList& root, const Position& caret, int rootX) {
    return lineStep(layouter, root, caret, rootX, false);
}

}  // namespace jov::richtext
