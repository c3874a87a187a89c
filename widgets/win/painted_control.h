// A control that draws all of its area itself: double-buffered on WM_PAINT, into a given device
// context on WM_PRINTCLIENT (how a transparent child asks its parent for the background), and
// anew whenever its size changes.
#pragma once
#include "forms/win/control.h"

namespace jov::widgets {

class PaintedControl : public forms::Control {
public:
    using Control::Control;

protected:
    virtual void paint(HDC dc) const = 0;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace jov::widgets
