// GDI+ for the widgets: the headers in the order MinGW needs them, and the library's start-up,
// done once for the program's lifetime by the owner of a GdiplusSession.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <algorithm>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "widgets/glass_button_geometry.h"

namespace jov::widgets {

// GDI+ is delay-loaded from the system folder; where the system lacks it, nothing of it may be
// called, and the widgets draw what plain GDI gives.
class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

private:
    ULONG_PTR token_ = 0;
};

Gdiplus::Color toGdiplusColor(uint32_t rgb, uint8_t alpha = 255);
Gdiplus::RectF toGdiplusRect(const RectF& rect);
// Appends a closed rounded rectangle to `path`.
void addRoundedRect(Gdiplus::GraphicsPath& path, const RoundedRect& rect);

}  // namespace jov::widgets
