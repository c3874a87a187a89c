// Holds the place of the introduction view (class TRichViewEdit) until the view itself is
// registered for that class: a white area with a single sunken border that takes the focus like
// the view and, like it, keeps every key once it has the focus.
#pragma once
#include "common/color.h"
#include "forms/win/control_registry.h"
#include "widgets/win/painted_control.h"

namespace jov::widgets {

class ViewPlaceholder : public PaintedControl {
public:
    explicit ViewPlaceholder(const forms::ComponentContext& context);
    bool isTabStop() const override { return true; }

protected:
    void paint(HDC dc) const override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Color color_;
};

}  // namespace jov::widgets
