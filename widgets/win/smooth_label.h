// The title label (class TAdvSmoothLabel): transparent over its parent, one line of text centred
// both ways, filled with a vertical gradient over the text's own height.
#pragma once
#include <string>

#include "common/color.h"
#include "forms/win/control_registry.h"
#include "widgets/win/painted_control.h"
#include "widgets/win/layout_font.h"

namespace jov::widgets {

class SmoothLabel : public PaintedControl {
public:
    explicit SmoothLabel(const forms::ComponentContext& context);
    bool drawnOnParent() const override { return true; }

    // Static text: its caption.
    bool describeAccessible(forms::AccessibleFacts& facts) const override;

protected:
    void paint(HDC dc) const override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring text_;
    LayoutFont font_;
    Color colorStart_, colorEnd_;
};

}  // namespace jov::widgets
