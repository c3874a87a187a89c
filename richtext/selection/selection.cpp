/*
 * Reduces an anchor and a caret, possibly in different table cells, to one ordered range in the
 * document they share, and tests units against such a range. An end that lies deeper than the
 * shared document is replaced by a side of the table holding it, so a table is covered whole or
 * not at all.
 */
#include "richtext/selection/selection.h"

#include <algorithm>

namespace jov::richtext {

namespace {

size_t commonDepth(const std::vector<CellRef>& a, const std::vector<CellRef>& b) {
    size_t depth = 0;
    while (depth < a.size() && depth < b.size() && a[depth] == b[depth]) ++depth;
    return depth;
}

}  // namespace

DocRange selectionRange(const Position& anchor, const Position& caret) {
    const size_t depth = commonDepth(anchor.path, caret.path);
    DocRange range;
    range.path.assign(anchor.path.begin(), anchor.path.begin() + std::ptrdiff_t(depth));
    const bool anchorDeeper = anchor.path.size() > depth, caretDeeper = caret.path.size() > depth;
    TextPos a = anchor.at, c = caret.at;
    if (anchorDeeper && caretDeeper) {
        // Different cells of one table, or cells of two tables: every table between them whole.
        int32_t ta = anchor.path[depth].tableItem, tc = caret.path[depth].tableItem;
        range.start = {std::min(ta, tc), 0};
        range.end = {std::max(ta, tc), 1};
        return range;
    }
    if (anchorDeeper) {
        int32_t table = anchor.path[depth].tableItem;
        // Picks the table's far side as seen from the caret. With the anchor in table 3, a caret
        // at {1, 0} gives {1, 0} to {3, 1}, and one at {5, 2} gives {3, 0} to {5, 2}.
        a = c < TextPos{table, 1} ? TextPos{table, 1} : TextPos{table, 0};
    } else if (caretDeeper) {
        int32_t table = caret.path[depth].tableItem;
        c = a <= TextPos{table, 0} ? TextPos{table, 1} : TextPos{table, 0};
    }
    range.start = std::min(a, c);
    range.end = std::max(a, c);
    return range;
}

bool rangeContains(const DocRange& range, const Position& unit) {
    if (range.empty() || unit.path.size() < range.path.size() ||
        !std::equal(range.path.begin(), range.path.end(), unit.path.begin()))
        return false;
    if (unit.path.size() > range.path.size()) {
        int32_t table = unit.path[range.path.size()].tableItem;
        // A unit in a nested cell counts only when the range spans its whole table.
        return range.start <= TextPos{table, 0} && TextPos{table, 1} <= range.end;
    }
    // Tests one code unit from the start: in a range from offset 2 to 5 of an item, 4 is inside
    // and 5 is not.
    return range.start <= unit.at && TextPos{unit.at.item, unit.at.offset + 1} <= range.end;
}

}  // namespace jov::richtext
