#include "widgets/win/smooth_label.h"

#include <oleacc.h>

#include "forms/layout_values.h"
#include "common/win/system_colors.h"
#include "common/win/wide_string.h"
#include "widgets/gradient.h"
#include "widgets/win/text_mask.h"

namespace jov::widgets {

SmoothLabel::SmoothLabel(const forms::ComponentContext& context)
    : PaintedControl(context.form, context.layout),
      text_(win::toWide(forms::stringOr(context.layout, "Caption.Text"))),
      font_(readLayoutFont(context.form, context.layout, "Caption.Font")),
      colorStart_(forms::colorOr(context.layout, "Caption.ColorStart", Color::fromRgb(0))),
      colorEnd_(forms::colorOr(context.layout, "Caption.ColorEnd", colorStart_)) {
    createWindow(context.parent, context.bounds(), WS_VISIBLE);
}

bool SmoothLabel::describeAccessible(forms::AccessibleFacts& facts) const {
    facts.name = text_;
    facts.role = ROLE_SYSTEM_STATICTEXT;
    facts.state = STATE_SYSTEM_READONLY;
    return true;
}

void SmoothLabel::paint(HDC dc) const {
    forms::paintParentBackground(hwnd(), dc);
    const RECT area = forms::clientRect(hwnd());
    if (text_.empty() || area.right <= 0 || area.bottom <= 0) return;

    // The text is drawn white on black into a mask, whose grey levels are the glyphs' coverage;
    // the gradient is then laid over the background through that mask.
    TextMask mask(dc, area.right, area.bottom);
    if (!mask.valid()) return;
    SIZE extent{};
    int left = 0, top = 0;
    {
        const win::GdiObject<HFONT> font = createFont(font_, ANTIALIASED_QUALITY);
        const win::SelectedObject selected(mask.dc(), font.get());
        SetBkMode(mask.dc(), TRANSPARENT);
        SetTextColor(mask.dc(), RGB(255, 255, 255));
        GetTextExtentPoint32W(mask.dc(), text_.c_str(), static_cast<int>(text_.size()), &extent);
        left = (area.right - extent.cx) / 2;
        top = (area.bottom - extent.cy) / 2;
        ExtTextOutW(mask.dc(), left, top, ETO_CLIPPED, &area, text_.c_str(), static_cast<UINT>(text_.size()), nullptr);
    }

    // The gradient runs over the height of the text's line, not of the label.
    const uint32_t start = win::resolveColor(colorStart_, 0), end = win::resolveColor(colorEnd_, 0);
    mask.colorize([&](int y) { return blendColor(start, end, y - top, extent.cy); });
    mask.blendOnto(dc);
}

LRESULT SmoothLabel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // the mouse goes to the panel behind
    }
    return PaintedControl::handleMessage(message, wParam, lParam);
}

}  // namespace jov::widgets
