// The gradient panel (class TAdvSmoothPanel): two vertical gradients, one over each half, and a
// square one-pixel frame. It also paints behind its transparent children (WM_PRINTCLIENT).
#pragma once
#include "common/color.h"
#include "forms/win/control_registry.h"
#include "widgets/win/painted_control.h"
#include "widgets/gradient.h"

namespace jov::widgets {

class SmoothPanel : public PaintedControl {
public:
    explicit SmoothPanel(const forms::ComponentContext& context);

    // A grouping without a name of its own: what it holds are its child windows.
    bool describeAccessible(forms::AccessibleFacts& facts) const override;

protected:
    void paint(HDC dc) const override;

private:

    MirroredGradient fill_;
    Color border_;
};

}  // namespace jov::widgets
