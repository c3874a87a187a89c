/*
 * Draws a laid-out display list onto a canvas, limited to what meets the clip rectangle.
 * paintDisplayList sets up a Painter and the root's selection state; paintList then draws
 * paragraph frames, lines and marks in that order, later ones over earlier ones. A table piece
 * leads back into paintList for each visible cell, with a shifted origin, a narrower clip and a
 * path one step longer. That path is what decides whether the selection or the hovered item
 * belongs to the list being drawn.
 */
#include "richtext/view/painter.h"

#include <algorithm>
#include <array>

#include "richtext/layout/run_spacing.h"
#include "richtext/view/run_colors.h"

namespace jov::richtext {

namespace {

// How the selection touches one display list: not at all, as a whole because an enclosing table is
// selected, or in part, in which case the ends of state_.selection are positions in this very
// list.
enum class Selected : uint8_t { None, All, Range };

struct ListState {
    // Cells entered from the root down to this list; empty for the root. Item numbers mean
    // something only together with it.
    std::vector<CellRef> path;
    Selected selected = Selected::None;
};

class Painter {
public:
    Painter(Canvas& canvas, Layouter& layouter, const PaintState& state)
        : canvas_(canvas), layouter_(layouter), sheet_(layouter.sheet()), state_(state) {}

    void paintList(const DisplayList& list, DocPoint origin, const Rect& clip, const ListState& ls, int markWidth);

private:
    void paintFrames(const DisplayList& list, DocPoint origin, const Rect& clip);
    void paintLine(const DisplayList& list, const Line& line, DocPoint origin, const Rect& clip, const ListState& ls);
    void paintRun(const DisplayList& list, const Line& line, const Piece& p, DocPoint origin, const Rect& clip,
                  const ListState& ls);
    void paintTable(const DisplayList& list, const Piece& p, DocPoint origin, const Rect& clip, const ListState& ls);
    void paintMarks(const DisplayList& list, DocPoint origin, const Rect& clip, int markWidth);
    void outline(const Rect& r, int width, Color color);
    void cellBorders(const Rect& r, const std::array<CellBorder, 4>& borders, const Rect& clip);
    void stroke(bool vertical, int across, int thickness, int from, int to, int dash, int gap, Color color,
                const Rect& clip);
    // The selected units [a, b) of a piece, as offsets into the piece.
    std::pair<uint32_t, uint32_t> selectedPart(const Piece& p, uint32_t length, const ListState& ls) const;

    Canvas& canvas_;
    Layouter& layouter_;
    const StyleSheet& sheet_;
    const PaintState& state_;
    // Scratch buffer that paintRun refills for each marker, text or tab piece, so its contents
    // hold only until the next one.
    std::vector<int> advances_;
};

// Subtracting the origin turns the clip's top into list coordinates: a clip top of 100 with
// origin.y at -900 starts the search at 1000. Stopping at the first line below the clip relies on
// lines being ordered from top to bottom.
void Painter::paintList(const DisplayList& list, DocPoint origin, const Rect& clip, const ListState& ls,
                        int markWidth) {
    if (!list.document) return;
    paintFrames(list, origin, clip);
    for (size_t k = list.lineAtOrBelow(clip.top - origin.y); k < list.lines.size(); ++k) {
        const Line& line = list.lines[k];
        if (line.top + origin.y >= clip.bottom) break;
        paintLine(list, line, origin, clip, ls);
    }
    paintMarks(list, origin, clip, markWidth);
}

// Background and border have rectangles of their own and are tested against the clip separately,
// as one may be visible without the other.
void Painter::paintFrames(const DisplayList& list, DocPoint origin, const Rect& clip) {
    for (const ParagraphFrame& frame : list.frames) {
        const ParaStyle& style = layouter_.paraStyle(frame.paraNo);
        Rect background = toCanvas(frame.background, origin, clip);
        if (!style.background.color.isNone() && background.intersects(clip))
            canvas_.fillRect(background, style.background.color);
        if (style.border.style == BorderStyle::None) continue;
        std::vector<BorderBand> bands = borderBands(style.border.style, style.border.width, style.border.internalWidth);
        int total = 0;
        for (const BorderBand& band : bands) total = std::max(total, band.inset + band.thickness);
        // The border grows outward from frame.border by the depth of its bands. A double border of
        // width 1 and gap 1 has bands at insets 0 and 2, so total is 3 and the outer edge lies 3
        // pixels out.
        Rect outer = toCanvas(frame.border, origin, clip).inflate(total, total, total, total);
        if (!outer.intersects(clip)) continue;
        const VisibleSides& sides = style.border.visibleSides;
        for (const BorderBand& band : bands) {
            // Insets count inward from the outer edge, hence the negative inflate.
            Rect r = outer.inflate(-band.inset, -band.inset, -band.inset, -band.inset);
            const int t = band.thickness;
            const Color c = style.border.color;
            if (sides.top) canvas_.fillRect({r.left, r.top, r.right, r.top + t}, c);
            if (sides.bottom) canvas_.fillRect({r.left, r.bottom - t, r.right, r.bottom}, c);
            if (sides.left) canvas_.fillRect({r.left, r.top, r.left + t, r.bottom}, c);
            if (sides.right) canvas_.fillRect({r.right - t, r.top, r.right, r.bottom}, c);
        }
    }
}

// Intersects the selection with the stretch the piece covers in its item. A piece starting at
// offset 10 with length 5, under a selection from 12 to 20 in the same item, gives {2, 5}. Pieces
// other than text and tabs count as one unit from offset 0 to 1 and are selected whole or not at
// all; {0, 0} means nothing is selected.
std::pair<uint32_t, uint32_t> Painter::selectedPart(const Piece& p, uint32_t length, const ListState& ls) const {
    if (ls.selected == Selected::All) return {0, length};
    if (ls.selected == Selected::None) return {0, 0};
    const DocRange& range = state_.selection;
    const bool textual = p.kind == PieceKind::Text || p.kind == PieceKind::Tab;
    const TextPos first{p.item, textual ? p.start : 0};
    const TextPos last{p.item, textual ? p.start + length : 1};
    const TextPos from = std::max(range.start, first), to = std::min(range.end, last);
    if (!(from < to)) return {0, 0};
    const uint32_t base = textual ? p.start : 0;
    uint32_t a = from.item == p.item ? from.offset - base : 0;
    uint32_t b = to.item == p.item ? to.offset - base : length;
    if (!textual) return {0, 1};
    return {std::min(a, length), std::min(b, length)};
}

void Painter::paintLine(const DisplayList& list, const Line& line, DocPoint origin, const Rect& clip,
                        const ListState& ls) {
    for (uint32_t k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k) {
        const Piece& p = list.pieces[k];
        // Leaving the loop here relies on a line's pieces running from left to right; those left
        // of the clip are merely skipped.
        if (p.x + origin.x >= clip.right) break;
        if (p.right() + origin.x <= clip.left) continue;
        if (p.kind == PieceKind::Table) paintTable(list, p, origin, clip, ls);
        else paintRun(list, line, p, origin, clip, ls);
    }
}

void Painter::paintRun(const DisplayList& list, const Line& line, const Piece& p, DocPoint origin, const Rect& clip,
                       const ListState& ls) {
    const Document& doc = *list.document;
    const Item& item = doc.items[size_t(p.item)];
    // Backgrounds and selection span the full line height, so neighbouring runs of different font
    // sizes form one even band.
    const int top = toCanvasY(line.top, origin.y, clip), bottom = toCanvasY(line.bottom(), origin.y, clip);
    const int x = p.x + origin.x;
    const int y = toCanvasY(p.y, origin.y, clip);
    switch (p.kind) {
    case PieceKind::Picture: {
        Rect bounds{x, y, x + p.width, toCanvasY(p.y + p.height, origin.y, clip)};
        if (p.index >= 0) canvas_.picture(doc.pictures[size_t(p.index)], bounds);
        // A selected picture keeps its pixels and gets a frame 2 pixels wide, starting 1 pixel
        // outside its bounds. This happens even when there is no picture to draw because p.index
        // is negative.
        if (selectedPart(p, 1, ls).second > 0) outline(bounds.inflate(1, 1, 1, 1), 2, sheet_.selectionColor);
        return;
    }
    case PieceKind::Rule: {
        // Filled first, so that the rule itself stays visible on top of the selection colour.
        if (selectedPart(p, 1, ls).second > 0) canvas_.fillRect({x, top, x + p.width, bottom}, sheet_.selectionColor);
        canvas_.line({x, y}, {x + p.width, y}, Color::fromSystem(SystemColor::WindowText),
                     p.height);
        return;
    }
    case PieceKind::Marker: {
        // Markers take colour from their list level and ignore the selection, in keeping with
        // their not being caret stops.
        const ListLevel& level = layouter_.markerLevel(doc, item);
        pieceAdvances(layouter_.metrics(), doc, p, advances_);
        canvas_.text(x, y, p.font, pieceText(doc, p), level.fontColor, advances_);
        return;
    }
    default: break;
    }

    // Text and tabs.
    const TextStyle& style = layouter_.textStyle(item.styleNo);
    // The path must match as well, because item and link numbers belong to one document and recur
    // in other cells. With a link number every run of that link lights up; without one only the
    // hovered item does.
    const bool hovered = state_.hovered && state_.hovered->path == ls.path &&
                         (state_.hovered->linkNo >= 0 ? doc.linkOn(size_t(p.item)) == state_.hovered->linkNo
                                                      : p.item == state_.hovered->item);
    const RunColors normal = runColors(style, sheet_, hovered, false);
    const RunColors selected = runColors(style, sheet_, hovered, true);
    pieceAdvances(layouter_.metrics(), doc, p, advances_);
    const uint32_t length = uint32_t(advances_.size());
    auto [a, b] = selectedPart(p, p.kind == PieceKind::Tab ? 1 : length, ls);
    int xa = x, xb = x;
    // Sums the advances before a into xa and those before b into xb. With x = 100, advances 7, 8,
    // 9, 10 and units 1 to 3 selected, xa is 107 and xb is 124.
    for (uint32_t u = 0; u < b && u < length; ++u) {
        if (u < a) xa += advances_[u];
        xb += advances_[u];
    }
    // The normal background covers the whole piece and the selected part is painted over it, so
    // this order matters; the text follows last.
    if (!normal.back.isNone()) canvas_.fillRect({x, top, x + p.width, bottom}, normal.back);
    if (a < b) canvas_.fillRect({xa, top, xb, bottom}, selected.back);
    if (p.kind != PieceKind::Text || length == 0) return;

    std::u16string_view text = pieceText(doc, p);
    const int baseline = y;
    // Draws the whole run each time and leaves it to the caller's clip to show a part. Glyphs thus
    // keep their places whatever the selection, where drawing substrings could shift them.
    auto draw = [&](Color color) {
        canvas_.text(x, baseline, p.font, text, color, advances_);
        if (style.styleEx & kOverline) {
            int over = baseline - layouter_.textFontInfo(item.styleNo).ascent;
            canvas_.line({x, over}, {x + p.width, over}, color);
        }
    };
    if (a >= b) {
        draw(normal.text);
        return;
    }
    // A partly selected run takes up to three passes, split at xa and xb: before, inside and after
    // the selection. The outer two are left out when empty, and each pushClip needs its popClip
    // before the next.
    if (a > 0) {
        canvas_.pushClip({x, top, xa, bottom});
        draw(normal.text);
        canvas_.popClip();
    }
    canvas_.pushClip({xa, top, xb, bottom});
    draw(selected.text);
    canvas_.popClip();
    if (b < length) {
        canvas_.pushClip({xb, top, x + p.width, bottom});
        draw(normal.text);
        canvas_.popClip();
    }
}

// Paints the table's own surface, then each cell's content through paintList. A table selected as
// an item, or lying inside something wholly selected, passes All down to every nested level.
// Otherwise a cell gets Range only if the selection's path is exactly its own; a selection deeper
// down is found when the recursion reaches that cell.
void Painter::paintTable(const DisplayList& list, const Piece& p, DocPoint origin, const Rect& clip,
                         const ListState& ls) {
    const TableBox& box = list.tables[size_t(p.index)];
    const int tx = p.x + origin.x;
    const int64_t ty = p.y + origin.y;
    const Rect table = toCanvas({0, 0, box.width, box.height}, {tx, ty}, clip);
    ListState inner;
    inner.selected = ls.selected == Selected::All || selectedPart(p, 1, ls).second > 0 ? Selected::All
                                                                                         : Selected::None;
    if (inner.selected == Selected::All) canvas_.fillRect(table, sheet_.selectionColor);
    if (box.borderWidth > 0) outline(table, box.borderWidth, box.borderColor);
    for (const CellBox& cell : box.cells) {
        Rect r = toCanvas(cell.rect, {tx, ty}, clip);
        if (!r.intersects(clip)) continue;
        // Skipped in a selected table, since it would cover the selection colour already filled in
        // above.
        if (!cell.background.isNone() && inner.selected != Selected::All) canvas_.fillRect(r, cell.background);
        cellBorders(r, cell.borders, clip);
        if (!cell.content) continue;
        // inner is shared by all cells, so the path is rebuilt from the table's own before this
        // cell's step is added.
        inner.path = ls.path;
        inner.path.push_back({p.item, cell.row, cell.column});
        if (inner.selected != Selected::All && !state_.selection.empty() && state_.selection.path == inner.path)
            inner.selected = Selected::Range;
        // The cell's visible part serves both as canvas clip and as the clip paintList culls
        // against, so lines scrolled out of view inside a tall cell are not drawn.
        Rect cellClip{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
                      std::min(r.bottom, clip.bottom)};
        canvas_.pushClip(cellClip);
        paintList(*cell.content, {tx + cell.contentOrigin.x, ty + cell.contentOrigin.y}, cellClip, inner,
                  cell.content->width);
        canvas_.popClip();
        // Without this reset the cells after the selected one would inherit Range and be tested
        // against a selection that lies elsewhere.
        if (inner.selected == Selected::Range) inner.selected = Selected::None;
    }
}

void Painter::paintMarks(const DisplayList& list, DocPoint origin, const Rect& clip, int markWidth) {
    constexpr int kReach = 4;  // the dot and the triangle reach this far from the mark's line
    // The binary search needs marks sorted by y. It starts kReach early because a mark just above
    // the clip can still reach into it: with the clip's top at 100 and the origin at 0, marks from
    // 96 on are taken.
    auto first = std::lower_bound(list.marks.begin(), list.marks.end(), clip.top - origin.y - kReach,
                                  [](const Mark& m, int64_t y) { return m.y < y; });
    const int left = origin.x, right = origin.x + markWidth;
    for (auto it = first; it != list.marks.end() && it->y + origin.y < clip.bottom + kReach; ++it) {
        const int y = toCanvasY(it->y, origin.y, clip);
        switch (it->kind) {
        case MarkKind::Checkpoint: {
            canvas_.dottedLine({left, y}, {right, y}, sheet_.checkpointColor);
            const int x = it->x + origin.x;
            canvas_.fillEllipse({x - 2, y - 2, x + 2, y + 2}, sheet_.checkpointColor);
            break;
        }
        case MarkKind::FinalCheckpoint: canvas_.dottedLine({left, y}, {right, y}, sheet_.checkpointColor); break;
        case MarkKind::PageBreak: {
            const Color shadow = Color::fromSystem(SystemColor::ButtonShadow);
            // The line ends 8 pixels short of the right edge, where the base of the triangle
            // begins.
            canvas_.line({left, y}, {right - 8, y}, shadow);
            const Point triangle[] = {{right - 8, y - 4}, {right, y}, {right - 8, y + 4}};
            canvas_.fillPolygon(triangle, shadow);
            break;
        }
        }
    }
}

// Each side centred on its edge and stretched by its own half thickness past both ends, so that two
// neighbours' sides of the same edge fall on the same pixels and corners close.
void Painter::cellBorders(const Rect& r, const std::array<CellBorder, 4>& borders, const Rect& clip) {
    for (int side = 0; side < 4; ++side) {
        const CellBorder& border = borders[size_t(side)];
        const int thickness = borderThickness(border);
        if (thickness == 0) continue;
        const bool vertical = side == kCellLeft || side == kCellRight;
        const int edge = side == kCellLeft ? r.left : side == kCellTop ? r.top : side == kCellRight ? r.right : r.bottom;
        // Thickness 3 on an edge at 50 covers pixels 49 to 51. Lengthwise, a side from 10 to 30
        // then runs from 9 up to, but not including, 32.
        const int across = edge - thickness / 2;
        const int from = (vertical ? r.top : r.left) - thickness / 2;
        const int to = (vertical ? r.bottom : r.right) - thickness / 2 + thickness;
        // At least 1, because a dotted or dashed border with a gap of 0 would come out solid in
        // stroke.
        const int w = std::max<int>(1, border.width);
        switch (border.kind) {
        case CellBorderKind::Double:  // line, gap, line: each as wide as the border
            stroke(vertical, across, w, from, to, 0, 0, border.color, clip);
            stroke(vertical, across + 2 * w, w, from, to, 0, 0, border.color, clip);
            break;
        case CellBorderKind::Dotted: stroke(vertical, across, w, from, to, w, w, border.color, clip); break;
        // Width 2 gives dashes of 8 pixels with gaps of 4.
        case CellBorderKind::Dashed: stroke(vertical, across, w, from, to, 4 * w, 2 * w, border.color, clip); break;
        default: stroke(vertical, across, thickness, from, to, 0, 0, border.color, clip); break;
        }
    }
}

// A line `thickness` across from `across`, along [from, to): solid when `gap` is 0, else dashes of
// `dash` pixels `gap` apart (only those in the clip drawn).
void Painter::stroke(bool vertical, int across, int thickness, int from, int to, int dash, int gap, Color color,
                     const Rect& clip) {
    // Maps a stretch along the line to a rectangle, swapping the axes for vertical sides, so the
    // rest works on one axis.
    auto rect = [&](int a, int b) {
        return vertical ? Rect{across, a, across + thickness, b} : Rect{a, across, b, across + thickness};
    };
    if (gap == 0) {
        canvas_.fillRect(rect(from, to), color);
        return;
    }
    const int period = dash + gap;
    const int clipFrom = vertical ? clip.top : clip.left, clipTo = vertical ? clip.bottom : clip.right;
    // Skips whole periods only, so the dashes keep their phase: from 0 to a clip at 100 with
    // period 12 moves the start to 96, not 100.
    if (clipFrom > from) from += (clipFrom - from) / period * period;
    for (int at = from; at < std::min(to, clipTo); at += period) canvas_.fillRect(rect(at, std::min(to, at + dash)), color);
}

// The frame lies inside r, so a caller that wants it around something has to inflate the rectangle
// first.
void Painter::outline(const Rect& r, int width, Color color) {
    canvas_.fillRect({r.left, r.top, r.right, r.top + width}, color);
    canvas_.fillRect({r.left, r.bottom - width, r.right, r.bottom}, color);
    canvas_.fillRect({r.left, r.top, r.left + width, r.bottom}, color);
    canvas_.fillRect({r.right - width, r.top, r.right, r.bottom}, color);
}

}  // namespace

// Lists the parallel lines of a border from the outer edge inward, each as inset and thickness.
// ThickInside with width 1 and gap 2 gives {0, 1} and {3, 2}: a thin line, two empty pixels, a
// thick line, 5 pixels deep in all. Clamping keeps every line at least 1 pixel thick and bounds
// the depth that paintFrames adds.
std::vector<BorderBand> borderBands(BorderStyle style, int width, int gap) {
    const int w = std::clamp(width, 1, 100), g = std::clamp(gap, 0, 100);
    switch (style) {
    case BorderStyle::None: return {};
    case BorderStyle::Single: return {{0, w}};
    case BorderStyle::Double: return {{0, w}, {w + g, w}};
    case BorderStyle::Triple: return {{0, w}, {w + g, w}, {2 * (w + g), w}};
    case BorderStyle::ThickInside: return {{0, w}, {w + g, 2 * w}};
    case BorderStyle::ThickOutside: return {{0, 2 * w}, {2 * w + g, w}};
    case BorderStyle::DoubleThick: return {{0, 2 * w}, {2 * w + g, 2 * w}};
    }
    return {};
}

// Needs only a canvas and font metrics, no layouter or display list. The baseline is placed at the
// font's ascent, which puts the top of the text at the canvas's upper edge.
void paintFailure(Canvas& canvas, FontMetrics& metrics, std::u16string_view message) {
    TextStyle style;
    style.fontName = u"Arial";
    style.sizeDouble = 20;
    const FontId font = metrics.font(style);
    const std::u16string text = u"Error: " + std::u16string(message);
    std::vector<int> advances(text.size());
    metrics.advances(font, text, advances.data());
    canvas.text(0, metrics.info(font).ascent, font, text, Color::fromRgb(0xFF0000), advances);
}

void paintDisplayList(Canvas& canvas, Layouter& layouter, const DisplayList& list, DocPoint origin, const Rect& clip,
                      const PaintState& state) {
    Painter painter(canvas, layouter, state);
    ListState ls;
    // A selection with a non-empty path lies in some cell, so the root starts with None and
    // paintTable switches to Range on reaching that cell.
    if (!state.selection.empty() && state.selection.path.empty()) ls.selected = Selected::Range;
    painter.paintList(list, origin, clip, ls, state.markWidth > 0 ? state.markWidth : list.width);
}

}  // namespace jov::richtext
