// The glass button (class TAdvGlassButton): a rounded, half-transparent body over its parent with a
// shine on the upper half, a glow while the left mouse button holds it, a focus mark, and a
// centred, word-wrapped caption. A press takes the focus and captures the mouse; the release
// inside clicks. Enter (without Shift, Ctrl or Alt) and each Space character click too.
#pragma once
#include <string>

#include "common/color.h"
#include "forms/win/control_registry.h"
#include "widgets/win/painted_control.h"
#include "forms/win/form.h"
#include "widgets/glass_button_geometry.h"
#include "widgets/win/gdiplus.h"
#include "widgets/win/layout_font.h"

namespace jov::widgets {

class GlassButton : public PaintedControl {
public:
    explicit GlassButton(const forms::ComponentContext& context);

    bool isTabStop() const override { return true; }
    void click();

    // A push button named by its caption, pressed while held; its default action clicks.
    bool describeAccessible(forms::AccessibleFacts& facts) const override;
    void doAccessibleDefaultAction() override { click(); }

protected:
    void paint(HDC dc) const override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paintGlow(Gdiplus::Graphics& graphics, const RectF& glow, int width, int height) const;
    void paintCaption(HDC dc, const RECT& area) const;
    bool pointerInside(LPARAM lParam) const;
    void setHeld(bool held);
    // Space held down reads as pressed for assistive technology (the look does not change); the
    // clicks it made are announced once it is released.
    void setKeyHeld(bool held);

    std::wstring caption_;
    win::GdiObject<HFONT> font_;
    Color fontColor_, backColor_, outerBorderColor_, innerBorderColor_, shineColor_, glowColor_;
    bool showFocusRect_ = true;
    forms::Handler onClick_;
    bool pressed_ = false;  // the left button went down here and has not been released
    bool held_ = false;     // pressed and the pointer is over the button: the glow shows
    bool keyHeld_ = false;  // Space is down on the button
    int clicksWhileHeld_ = 0;
};

}  // namespace jov::widgets
