/*
 * Fills a panel row by row with a mirrored gradient and frames it if a border colour is set.
 */
#include "widgets/win/smooth_panel.h"

#include <oleacc.h>

#include "forms/layout_values.h"
#include "common/win/gdi.h"
#include "common/win/system_colors.h"

namespace jov::widgets {

SmoothPanel::SmoothPanel(const forms::ComponentContext& context) : PaintedControl(context.form, context.layout) {
    auto color = [&](forms::Name name, uint32_t fallback) {
        return win::resolveColor(forms::colorOr(context.layout, name), fallback);
    };
    // Each colour defaults to the one before it, so the order matters: with Fill.Color alone set,
    // all four are equal and the panel is flat. The border stays unresolved so that paint can tell
    // whether there is one.
    fill_.color = color("Fill.Color", 0xFFFFFF);
    fill_.colorTo = color("Fill.ColorTo", fill_.color);
    fill_.colorMirror = color("Fill.ColorMirror", fill_.colorTo);
    fill_.colorMirrorTo = color("Fill.ColorMirrorTo", fill_.colorMirror);
    border_ = forms::colorOr(context.layout, "Fill.BorderColor");
    // WS_CLIPCHILDREN keeps the panel's own painting from running over its child windows.
    createWindow(context.parent, context.bounds(), WS_VISIBLE | WS_CLIPCHILDREN);
}

bool SmoothPanel::describeAccessible(forms::AccessibleFacts& facts) const {
    facts.role = ROLE_SYSTEM_GROUPING;
    return true;
}

void SmoothPanel::paint(HDC dc) const {
    const RECT area = forms::clientRect(hwnd());
    // The stock brush is selected once and only recoloured for each row, so no brush is created or
    // freed.
    const win::SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    for (int y = 0; y < area.bottom; ++y) {
        SetDCBrushColor(dc, win::toColorRef(mirroredGradientRow(fill_, y, area.bottom)));
        PatBlt(dc, 0, y, area.right, 1, PATCOPY);
    }
    if (!border_.isNone()) {
        SetDCBrushColor(dc, win::toColorRef(win::resolveColor(border_, 0)));
        FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
}

}  // namespace jov::widgets
