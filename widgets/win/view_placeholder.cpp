/*
 * Stands as a plain filled box that can take the focus and absorbs typed characters.
 */
#include "widgets/win/view_placeholder.h"

#include "forms/layout_values.h"
#include "forms/win/system_colors.h"

namespace jov::widgets {

ViewPlaceholder::ViewPlaceholder(const forms::ComponentContext& context)
    : PaintedControl(context.form, context.layout),
      color_(forms::colorOr(context.layout, "Color", Color::fromSystem(SystemColor::Window))) {
    const bool framed = forms::identifierOr(context.layout, "BorderStyle", "bsSingle") == "bsSingle";
    createWindow(context.parent, context.bounds(), WS_VISIBLE, framed ? WS_EX_CLIENTEDGE : 0);
}

void ViewPlaceholder::paint(HDC dc) const {
    const RECT area = forms::clientRect(hwnd());
    // Uses the stock brush, so there is nothing to free; white is the fallback colour.
    SetDCBrushColor(dc, forms::toColorRef(forms::resolveColor(color_, 0xFFFFFF)));
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

LRESULT ViewPlaceholder::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A click with any of the three buttons moves the focus here and goes no further.
        SetFocus(hwnd());
        return 0;
    case WM_GETDLGCODE:
        // Claims Tab, the arrows and all other keys, so dialog-style keyboard navigation passes
        // them to this window instead of moving the focus.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_CHAR:
        return 0;
    }
    return PaintedControl::handleMessage(message, wParam, lParam);
}

}  // namespace jov::widgets
