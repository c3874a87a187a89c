/*
 * Draws the view on a GDI device context. begin saves the DC's state and selects the stock DC
 * brush and pen, so that fills merely set a colour instead of creating objects. Clips are further
 * saved states stacked on that first one, and reset or the destructor unwinds them together by
 * restoring it. Colours pass through the resolver at each call, while fonts and pictures come from
 * caches that must outlive the canvas.
 */
#include "richtext/win/gdi_canvas.h"

#include <algorithm>
#include <cstdlib>

#include "common/win/gdi.h"
#include "common/win/system_colors.h"

namespace jov::richtext {
namespace {

RECT toRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// GDI coordinates are 32-bit but drawing far outside the bitmap only wastes time: text runs that
// start beyond this are not drawn (the clip would hide them anyway).
constexpr int kFarAway = 1 << 24;

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, GdiFontMetrics& fonts, PictureCache& pictures, const ColorResolver& colors)
    : dc_(dc), fonts_(fonts), pictures_(pictures), colors_(colors) {
    begin();
}

GdiCanvas::~GdiCanvas() {
    if (savedState_) RestoreDC(dc_, savedState_);
}

// SaveDC returns 0 on failure, and savedState_ then tells reset and the destructor to restore
// nothing.
void GdiCanvas::begin() {
    savedState_ = SaveDC(dc_);
    clipDepth_ = 0;
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SelectObject(dc_, GetStockObject(DC_BRUSH));
    SelectObject(dc_, GetStockObject(DC_PEN));
}

void GdiCanvas::reset() {
    if (savedState_) RestoreDC(dc_, savedState_);  // also drops the states the clips saved since
    // Restoring used up the saved state and undid the modes, so both are set up again.
    begin();
}

COLORREF GdiCanvas::colorRef(Color color) const { return win::toColorRef(colors_.resolve(color, 0)); }

void GdiCanvas::fillRect(const Rect& rect, Color color) {
    if (rect.empty() || color.isNone()) return;
    SetDCBrushColor(dc_, colorRef(color));
    const RECT r = toRect(rect);
    FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::text(int x, int baselineY, FontId font, std::u16string_view text, Color color,
                     std::span<const int> advances) {
    if (text.empty() || std::abs(x) > kFarAway || std::abs(baselineY) > kFarAway) return;
    // The shorter of text and advances decides, so GDI reads past neither: 5 units with 3 advances
    // draw 3 units.
    const size_t count = std::min({text.size(), advances.size(), size_t(0x7FFFFFFF)});
    advances_.assign(advances.begin(), advances.begin() + ptrdiff_t(count));
    // Selected only while drawing: the font cache may release this font once others are asked for.
    const win::SelectedObject selected(dc_, fonts_.handle(font));
    SetTextColor(dc_, colorRef(color));
    ExtTextOutW(dc_, x, baselineY, 0, nullptr, reinterpret_cast<const wchar_t*>(text.data()), UINT(count),
                advances_.data());
}

// Straight lines become filled rectangles that grow right or down from the given coordinate:
// (10,5) to (2,5) at width 2 fills x 2 to 9, y 5 and 6. The larger end coordinate is left out,
// whichever way the line runs.
void GdiCanvas::line(Point from, Point to, Color color, int width) {
    if (color.isNone()) return;
    width = std::max(1, width);
    if (from.y == to.y) {
        fillRect({std::min(from.x, to.x), from.y, std::max(from.x, to.x), from.y + width}, color);
    } else if (from.x == to.x) {
        fillRect({from.x, std::min(from.y, to.y), from.x + width, std::max(from.y, to.y)}, color);
    } else {
        const win::GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, colorRef(color)));
        // Declared after the pen, so it is deselected before the pen is deleted; GDI does not
        // delete a selected pen.
        const win::SelectedObject selected(dc_, pen.get());
        MoveToEx(dc_, from.x, from.y, nullptr);
        LineTo(dc_, to.x, to.y);
    }
}

// Sets every second pixel of a horizontal or vertical line; a slanted one draws nothing.
void GdiCanvas::dottedLine(Point from, Point to, Color color) {
    if (color.isNone()) return;
    const COLORREF c = colorRef(color);
    // Only the visible part: a mark line may span a very wide layout.
    RECT clip{};
    if (GetClipBox(dc_, &clip) == ERROR) return;
    if (from.y == to.y) {
        if (from.y < clip.top || from.y >= clip.bottom) return;
        const int start = std::max(std::min(from.x, to.x), int(clip.left) - 1), end = std::min(std::max(from.x, to.x), int(clip.right));
        // Dots keep the parity of from.x however the clip cuts the line, so partial repaints join
        // up. From x 3 with the clip at 100, start is 99 and stays; with the clip at 101, start is
        // 100 and moves to 101.
        for (int x = start + ((start - from.x) & 1); x < end; x += 2) SetPixelV(dc_, x, from.y, c);
    } else if (from.x == to.x) {
        if (from.x < clip.left || from.x >= clip.right) return;
        const int start = std::max(std::min(from.y, to.y), int(clip.top) - 1), end = std::min(std::max(from.y, to.y), int(clip.bottom));
        for (int y = start + ((start - from.y) & 1); y < end; y += 2) SetPixelV(dc_, from.x, y, c);
    }
}

void GdiCanvas::fillEllipse(const Rect& bounds, Color color) {
    if (bounds.empty() || color.isNone()) return;
    SetDCBrushColor(dc_, colorRef(color));
    // The pen draws the outline, so it needs the fill's colour or the edge would show the last pen
    // colour.
    SetDCPenColor(dc_, colorRef(color));
    Ellipse(dc_, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void GdiCanvas::fillPolygon(std::span<const Point> points, Color color) {
    if (points.size() < 3 || color.isNone()) return;
    std::vector<POINT> corners;
    corners.reserve(points.size());
    for (const Point& p : points) corners.push_back(POINT{p.x, p.y});
    SetDCBrushColor(dc_, colorRef(color));
    SetDCPenColor(dc_, colorRef(color));
    Polygon(dc_, corners.data(), int(corners.size()));
}

void GdiCanvas::picture(const Picture& picture, const Rect& bounds) {
    if (bounds.empty()) return;
    const int saved = SaveDC(dc_);  // a metafile may leave its own state behind
    pictures_.draw(dc_, picture, toRect(bounds));
    RestoreDC(dc_, saved);
}

// The new clip is intersected with the current one, so a nested clip can only narrow what is
// visible.
void GdiCanvas::pushClip(const Rect& rect) {
    SaveDC(dc_);
    ++clipDepth_;
    IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void GdiCanvas::popClip() {
    // Without this test a surplus pop would restore the state that begin saved and lose the
    // canvas's modes.
    if (clipDepth_ == 0) return;
    --clipDepth_;
    RestoreDC(dc_, -1);
}

}  // namespace jov::richtext
