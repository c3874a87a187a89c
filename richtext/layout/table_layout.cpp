#include <algorithm>
#include <vector>

#include "richtext/layout/layout_pixels.h"
#include "richtext/layout/layouter.h"

namespace jov::richtext {

namespace {

// How far a cell's content lies from its edge on `side`: the padding past the part of the border
// drawn inside the cell (borders are centred on the edges).
int contentInset(const TableCell& cell, int side, int tablePadding) {
    const int thickness = borderThickness(cell.borders[size_t(side)]);
    const int padding = cell.paddingPx[size_t(side)];
    return thickness - thickness / 2 + (padding >= 0 ? std::min(padding, 1000) : tablePadding);
}

}  // namespace

// Columns take the cells' widths (unsized cells share what is left of the row), each cell is laid
// out as a document of its own, rows grow to their tallest cell, and a cell spanning rows makes the
// last of them tall enough. The grid lies as far in as the borders reach out of it; rows keep
// their offsets to one another, the leftmost at the table's left.
TableBox Layouter::layoutTable(const Table& table, int32_t item, int availableWidth, int depth) {
    TableBox box;
    box.item = item;
    box.borderWidth = std::clamp(table.borderWidth, 0, 100);
    box.borderColor = table.borderColor;
    const int outer = box.borderWidth;
    const int spacing = std::clamp(table.cellSpacing, 0, 1000);
    const int padding = std::clamp(table.cellPadding, 0, 1000);
    const size_t rowCount = table.rows.size();
    std::vector<int64_t> rowHeights(rowCount, 0);  // 64-bit: rows grow with their cells' content
    struct Span { size_t cell; size_t row; size_t rows; int64_t needed; };
    std::vector<Span> spans;
    int before = 0, after = 0, leftmost = 0;  // how far borders reach out before and after their edges
    for (const TableRow& row : table.rows) {
        leftmost = std::min(leftmost, std::max(row.leftPx, -kMaxPixels));
        for (const TableCell& cell : row.cells)
            for (const CellBorder& border : cell.borders) {
                const int thickness = borderThickness(border);
                before = std::max(before, thickness / 2);
                after = std::max(after, thickness - thickness / 2);
            }
    }
    const int grid = outer + spacing + before;
    int right = grid;

    for (size_t r = 0; r < rowCount; ++r) {
        const TableRow& row = table.rows[r];
        int x = grid + std::clamp(row.leftPx, -kMaxPixels, kMaxPixels) - leftmost;
        int known = 0, unsized = 0;
        for (const TableCell& cell : row.cells) {
            if (cell.widthPx > 0) known += std::min(cell.widthPx, kMaxPixels);
            else ++unsized;
        }
        const int share = unsized ? std::max(2 * padding + 20, (availableWidth - x - known - outer -
                                                                 spacing * int(row.cells.size())) / unsized)
                                  : 0;
        rowHeights[r] = std::clamp(row.heightPx, 0, kMaxPixels);
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const TableCell& cell = row.cells[c];
            const int w = cell.widthPx > 0 ? std::min(cell.widthPx, kMaxPixels) : share;
            if (cell.rowSpan != 0) {
                CellBox cb;
                cb.row = int(r);
                cb.column = int(c);
                cb.background = cell.background;
                cb.borders = cell.borders;
                cb.rect = {x, 0, x + w, 0};
                int inset[4];
                for (int side = 0; side < 4; ++side) inset[side] = contentInset(cell, side, padding);
                cb.contentOrigin = {x + inset[kCellLeft], inset[kCellTop]};
                int64_t contentHeight = 0;
                if (cell.content && depth < kMaxNesting) {  // deeper cells show empty
                    cb.document = cell.content.get();
                    cb.content = std::make_unique<DisplayList>();
                    layoutInto(*cb.content, *cell.content, std::max(1, w - inset[kCellLeft] - inset[kCellRight]),
                               {0, 0, 0, 0}, depth + 1);
                    contentHeight = cb.content->height;
                }
                const int64_t needed = contentHeight + inset[kCellTop] + inset[kCellBottom];
                const size_t rows = std::min<size_t>(size_t(std::max(1, cell.rowSpan)), rowCount - r);
                if (rows == 1) rowHeights[r] = std::max(rowHeights[r], needed);
                else spans.push_back({box.cells.size(), r, rows, needed});
                box.cells.push_back(std::move(cb));
            }
            x += w + spacing;
        }
        right = std::max(right, x);
    }
    for (const Span& span : spans) {
        int64_t total = spacing * int64_t(span.rows - 1);
        for (size_t r = span.row; r < span.row + span.rows; ++r) total += rowHeights[r];
        if (span.needed > total) rowHeights[span.row + span.rows - 1] += span.needed - total;
    }
    std::vector<int64_t> rowTops(rowCount + 1);
    int64_t y = grid;
    for (size_t r = 0; r < rowCount; ++r) {
        rowTops[r] = y;
        y += rowHeights[r] + spacing;
    }
    rowTops[rowCount] = y;
    for (CellBox& cb : box.cells) {
        const TableCell& cell = table.rows[size_t(cb.row)].cells[size_t(cb.column)];
        const size_t rows = std::min<size_t>(size_t(std::max(1, cell.rowSpan)), rowCount - size_t(cb.row));
        cb.rect.top = rowTops[size_t(cb.row)];
        cb.rect.bottom = rowTops[size_t(cb.row) + rows] - spacing;
        cb.contentOrigin.y += cb.rect.top;
    }
    box.width = right + after + outer;
    box.height = y + after + outer;
    return box;
}

}  // namespace jov::richtext
