// The view's Canvas on a GDI device context (the off-screen bitmap of a paint): text with the
// layout's advances through ExtTextOutW, fills and lines with the DC brush and pen, nested clipping
// with SaveDC/RestoreDC, and pictures through the picture cache. System colours are resolved here.
#pragma once
#include <windows.h>

#include <vector>

#include "common/color.h"
#include "richtext/layout/canvas.h"
#include "richtext/win/gdi_font_metrics.h"
#include "richtext/win/picture_cache.h"

namespace jov::richtext {

class GdiCanvas final : public Canvas {
public:
    // The DC's state is restored when the canvas goes.
    GdiCanvas(HDC dc, GdiFontMetrics& fonts, PictureCache& pictures, const ColorResolver& colors);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    void fillRect(const Rect& rect, Color color) override;
    void text(int x, int baselineY, FontId font, std::u16string_view text, Color color,
              std::span<const int> advances) override;
    void line(Point from, Point to, Color color, int width = 1) override;
    void dottedLine(Point from, Point to, Color color) override;
    void fillEllipse(const Rect& bounds, Color color) override;
    void fillPolygon(std::span<const Point> points, Color color) override;
    void picture(const Picture& picture, const Rect& bounds) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    void reset() override;

private:
    COLORREF colorRef(Color color) const;
    void begin();

    HDC dc_;
    GdiFontMetrics& fonts_;
    PictureCache& pictures_;
    const ColorResolver& colors_;
    int savedState_ = 0;
    int clipDepth_ = 0;
    std::vector<int> advances_;  // scratch: ExtTextOutW wants INT
};

}  // namespace jov::richtext
