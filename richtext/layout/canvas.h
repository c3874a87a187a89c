// What painting needs of a drawing surface. The view's painter replays a display list through it;
// the Win32 adapter draws with GDI into the off-screen bitmap, tests record the calls. Colours
// arrive unresolved (system colours are the adapter's to resolve); fonts arrive as FontMetrics ids.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/color.h"
#include "common/geometry.h"
#include "richtext/document/document.h"
#include "richtext/layout/font_metrics.h"

namespace jov::richtext {

// How far outside the area drawn a clamped edge is put: beyond any picture's height (kMaxPixels),
// so a picture partly shown keeps its true place, and within the 27 bits GDI keeps of a coordinate.
constexpr int kClampReach = 1 << 24;

// A document y moved by `dy` into canvas coordinates near `within`: anything farther than
// kClampReach outside it is clamped there, where it is not seen.
inline int toCanvasY(int64_t y, int64_t dy, const Rect& within) {
    return int(std::clamp<int64_t>(y + dy, int64_t(within.top) - kClampReach, int64_t(within.bottom) + kClampReach));
}

inline Rect toCanvas(const DocRect& r, DocPoint origin, const Rect& within) {
    return {r.left + origin.x, toCanvasY(r.top, origin.y, within), r.right + origin.x,
            toCanvasY(r.bottom, origin.y, within)};
}

inline DocPoint toDoc(Point p) { return {p.x, p.y}; }

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void fillRect(const Rect& rect, Color color) = 0;
    // Draws text with its baseline at y, the first unit at x and unit i advanced by advances[i]
    // (the layout's widths, justification and letter spacing included). No background.
    virtual void text(int x, int baselineY, FontId font, std::u16string_view text, Color color,
                      std::span<const int> advances) = 0;
    // Solid line of the given width from `from` to `to`, `to` excluded (horizontal or vertical).
    virtual void line(Point from, Point to, Color color, int width = 1) = 0;
    // 1-pixel line with every other pixel set.
    virtual void dottedLine(Point from, Point to, Color color) = 0;
    virtual void fillEllipse(const Rect& bounds, Color color) = 0;
    virtual void fillPolygon(std::span<const Point> points, Color color) = 0;
    // Draws a document picture stretched to `bounds`. The picture lives as long as its document;
    // the adapter may cache what it decodes under the picture's address.
    virtual void picture(const Picture& picture, const Rect& bounds) = 0;
    // Clipping nests: pushClip intersects with the current clip, popClip restores it.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;
    // Back to the state the canvas began in, every clip pushed since dropped: what a paint that
    // failed part way left behind goes.
    virtual void reset() = 0;
};

}  // namespace jov::richtext
