/*
 * Starts and stops GDI+ and converts the widgets' colours and shapes to its types.
 */
#include "widgets/win/gdiplus.h"

#include "common/win/system_library.h"

namespace jov::widgets {

GdiplusSession::GdiplusSession() {
    // Must come before any GDI+ call, since the library is loaded on first use.
    if (!win::systemLibrary("gdiplus.dll")) return;  // no GDI+: the widgets paint without it
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
    // A zero token means start-up didn't happen or failed.
    if (token_) Gdiplus::GdiplusShutdown(token_);
}

Gdiplus::Color toGdiplusColor(uint32_t rgb, uint8_t alpha) {
    return Gdiplus::Color(alpha, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Gdiplus::RectF toGdiplusRect(const RectF& rect) { return Gdiplus::RectF(rect.left, rect.top, rect.width, rect.height); }

void addRoundedRect(Gdiplus::GraphicsPath& path, const RoundedRect& rect) {
    const RectF& b = rect.bounds;
    const float d = rect.radius * 2;
    // Square corners need their own path, as arcs of zero size can't be added.
    if (d <= 0) {
        path.AddRectangle(toGdiplusRect(b));
        return;
    }
    path.StartFigure();
    // Clockwise from the top left; GDI+ joins successive arcs with the straight sides.
    path.AddArc(b.left, b.top, d, d, 180, 90);
    path.AddArc(b.left + b.width - d, b.top, d, d, 270, 90);
    path.AddArc(b.left + b.width - d, b.top + b.height - d, d, d, 0, 90);
    path.AddArc(b.left, b.top + b.height - d, d, d, 90, 90);
    path.CloseFigure();
}

}  // namespace jov::widgets
