/*
 * Draws a push button in layers and turns mouse and keyboard input into clicks. Painting lays down
 * the parent's background, then the GDI+ body, glow, shine, borders and focus mark, then the
 * caption in plain GDI. Input arrives in handleMessage, which changes state through setHeld and
 * setKeyHeld; these do nothing when the value is unchanged, and otherwise tell assistive
 * technology. A mouse press ends in one place, WM_CAPTURECHANGED, whether the button was released
 * or the capture was lost. Mouse, Enter, Space and the accessible default action all meet in
 * click, which runs the handler.
 */
#include "widgets/win/glass_button.h"

#include <oleacc.h>
#include "common/win/system_library.h"

#include "forms/layout_values.h"
#include "common/win/system_colors.h"
#include "common/win/wide_string.h"
#include "widgets/caption_layout.h"
#include "widgets/glass_button_geometry.h"
#include "widgets/win/gdiplus.h"

namespace jov::widgets {
namespace {

constexpr int kCornerRadius96 = 4;
constexpr uint8_t kBodyAlpha = 0x80;
constexpr uint8_t kShineTopAlpha = 0xC0, kShineBottomAlpha = 0x20;
constexpr uint8_t kGlowAlpha = 0xE0;
constexpr uint32_t kFocusMarkColor = 0x808080;
constexpr DWORD kEventObjectInvoked = 0x8013;  // EVENT_OBJECT_INVOKED, from Windows 7 on; ignored before

// Measures with whatever font is selected into the device context at the time of the call, so
// paintCaption selects its font before the layout runs.
class GdiMeasure : public TextMeasure {
public:
    explicit GdiMeasure(HDC dc) : dc_(dc) {}
    int width(std::u16string_view text) const override {
        SIZE size{};
        const std::wstring wide = win::toWide(text);
        GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
        return size.cx;
    }

private:
    HDC dc_;
};

bool modifierDown() { return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0; }

}  // namespace

// backColor_ must stay declared before innerBorderColor_, which takes it as its default. The
// window comes last because messages can reach handleMessage as soon as it exists, and they need
// the members set.
GlassButton::GlassButton(const forms::ComponentContext& context)
    : PaintedControl(context.form, context.layout),
      caption_(win::toWide(forms::stringOr(context.layout, "Caption"))),
      font_(createFont(readLayoutFont(context.form, context.layout, "Font"))),
      fontColor_(forms::colorOr(context.layout, "Font.Color", Color::fromSystem(SystemColor::WindowText))),
      backColor_(forms::colorOr(context.layout, "BackColor", Color::fromRgb(0xA6CAF0))),
      outerBorderColor_(forms::colorOr(context.layout, "OuterBorderColor", Color::fromRgb(0xC0DCC0))),
      innerBorderColor_(forms::colorOr(context.layout, "InnerBorderColor", backColor_)),
      shineColor_(forms::colorOr(context.layout, "ShineColor", Color::fromRgb(0xFFFFFF))),
      glowColor_(forms::colorOr(context.layout, "GlowColor", Color::fromRgb(0x8DBDFF))),
      showFocusRect_(forms::booleanOr(context.layout, "ShowFocusRect", true)),
      onClick_(context.form.bindEvent(context.layout, "OnClick")) {
    createWindow(context.parent, context.bounds(), WS_VISIBLE);
}

// While Space is down only the announcement waits; onClick_ itself runs at once. It comes last, so
// click reads no member after the handler.
void GlassButton::click() {
    // As a standard button tells it: pressed, released, then invoked.
    if (keyHeld_) ++clicksWhileHeld_;
    else forms::notifyAccessible(hwnd(), kEventObjectInvoked);
    if (onClick_) onClick_();
}

// Auto-repeat sends further key-downs, which stop at the first test. If Space repeats to three
// characters, the handler runs three times and clicksWhileHeld_ reaches 3; the release then
// announces the state change followed by three invocations, and leaves the count at 0.
void GlassButton::setKeyHeld(bool held) {
    if (keyHeld_ == held) return;
    keyHeld_ = held;
    forms::notifyAccessible(hwnd(), EVENT_OBJECT_STATECHANGE);
    for (; !held && clicksWhileHeld_ > 0; --clicksWhileHeld_) forms::notifyAccessible(hwnd(), kEventObjectInvoked);
}

bool GlassButton::describeAccessible(forms::AccessibleFacts& facts) const {
    facts.name = caption_;
    facts.role = ROLE_SYSTEM_PUSHBUTTON;
    facts.state = held_ || keyHeld_ ? STATE_SYSTEM_PRESSED : 0;
    facts.defaultAction = L"Press";
    return true;
}

// The background must go first, since the body is only half opaque. Without GDI+ the shapes are
// left out, but the caption is still drawn.
void GlassButton::paint(HDC dc) const {
    forms::paintParentBackground(hwnd(), dc);
    const RECT area = forms::clientRect(hwnd());
    const GlassButtonGeometry shape =
        glassButtonGeometry(area.right, area.bottom, static_cast<float>(form().scale(kCornerRadius96)));
    if (win::systemLibrary("gdiplus.dll")) {
        Gdiplus::Graphics graphics(dc);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        // Pixel centres at x.5, where the geometry puts its one-pixel lines. Set as a translation, the
        // same as PixelOffsetModeHalf, which Wine's GDI+ ignores: it then drew the outer border's
        // right and bottom lines outside the button and the others a pixel in.
        graphics.TranslateTransform(-0.5f, -0.5f);

        Gdiplus::GraphicsPath body;
        addRoundedRect(body, shape.body);
        Gdiplus::SolidBrush bodyBrush(toGdiplusColor(win::resolveColor(backColor_, 0), kBodyAlpha));
        graphics.FillPath(&bodyBrush, &body);

        // The glow and the shine cover rectangular areas, so clipping them to the body keeps them
        // out of the rounded corners.
        Gdiplus::Region bodyRegion(&body);
        graphics.SetClip(&bodyRegion);
        if (held_) paintGlow(graphics, shape.glow, area.right, area.bottom);
        const uint32_t shine = win::resolveColor(shineColor_, 0xFFFFFF);
        const Gdiplus::RectF shineRect = toGdiplusRect(shape.shine);
        if (shineRect.Height > 0 && shineRect.Width > 0) {
            Gdiplus::RectF span = shineRect;
            span.Height += 1;  // keeps the brush's wrap-around off the last row
            Gdiplus::LinearGradientBrush shineBrush(span, toGdiplusColor(shine, kShineTopAlpha),
                                                    toGdiplusColor(shine, kShineBottomAlpha),
                                                    Gdiplus::LinearGradientModeVertical);
            graphics.FillRectangle(&shineBrush, shineRect);
        }
        graphics.ResetClip();

        Gdiplus::GraphicsPath inner;
        addRoundedRect(inner, shape.innerBorder);
        Gdiplus::Pen innerPen(toGdiplusColor(win::resolveColor(innerBorderColor_, 0)), 1);
        graphics.DrawPath(&innerPen, &inner);

        Gdiplus::GraphicsPath outer;
        addRoundedRect(outer, shape.outerBorder);
        Gdiplus::Pen outerPen(toGdiplusColor(win::resolveColor(outerBorderColor_, 0)), 1);
        graphics.DrawPath(&outerPen, &outer);

        if (showFocusRect_ && GetFocus() == hwnd()) {
            Gdiplus::GraphicsPath mark;
            addRoundedRect(mark, shape.focusMark);
            Gdiplus::Pen markPen(toGdiplusColor(kFocusMarkColor), 1);
            graphics.DrawPath(&markPen, &mark);
        }
    }
    // The Graphics object is gone by here, so the text output has the device context to itself.
    RECT captionArea{shape.caption.left, shape.caption.top, shape.caption.right, shape.caption.bottom};
    paintCaption(dc, captionArea);
}

void GlassButton::paintGlow(Gdiplus::Graphics& graphics, const RectF& glow, int width, int height) const {
    // Drawn pixel by pixel into a bitmap with premultiplied alpha: a radial fade that looks the same
    // wherever GDI+ runs.
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppPARGB);
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, width, height);
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return;
    const uint32_t color = win::resolveColor(glowColor_, 0);
    for (int y = 0; y < height; ++y) {
        // Stride counts bytes, not pixels, so the row is found through a byte pointer before the
        // cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride);
        for (int x = 0; x < width; ++x) {
            const float strength = glowStrength(glow, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // At strength 0.5 alpha is 112; glow colour 0x8DBDFF then gives red 61, green 83 and
            // blue 112, stored as 0x703D5370. Strength has to lie within 0 to 1: at 1 alpha is
            // 224, and no channel can exceed alpha, as premultiplied pixels require.
            const uint32_t alpha = static_cast<uint32_t>(strength * kGlowAlpha + 0.5f);
            const uint32_t red = ((color >> 16) & 0xFF) * alpha / 255, green = ((color >> 8) & 0xFF) * alpha / 255,
                           blue = (color & 0xFF) * alpha / 255;
            row[x] = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    bitmap.UnlockBits(&data);
    graphics.DrawImage(&bitmap, 0, 0, width, height);
}

void GlassButton::paintCaption(HDC dc, const RECT& area) const {
    if (caption_.empty()) return;
    const win::SelectedObject font(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, win::toColorRef(win::resolveColor(fontColor_, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const GdiMeasure measure(dc);
    const std::u16string_view text(reinterpret_cast<const char16_t*>(caption_.data()), caption_.size());
    const Rect box{area.left, area.top, area.right, area.bottom};
    // Clipped to the whole button rather than to the caption's box, so lines that overflow the box
    // still show up to the button's edge.
    const RECT clip = forms::clientRect(hwnd());
    for (const CaptionLine& line : layoutCaption(text, box, metrics.tmHeight, measure)) {
        const std::wstring wide = win::toWide(line.text);
        ExtTextOutW(dc, line.x, line.y, ETO_CLIPPED, &clip, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    }
}

// With the mouse captured the pointer may be left of or above the button, so the coordinates are
// read as signed: 0xFFFB is -5, not 65531. PtInRect leaves out the right and bottom edges.
bool GlassButton::pointerInside(LPARAM lParam) const {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const RECT area = forms::clientRect(hwnd());
    return PtInRect(&area, point);
}

// Mouse moves call this over and over during a press; the early return limits repaints and
// announcements to real changes.
void GlassButton::setHeld(bool held) {
    if (held_ == held) return;
    held_ = held;
    InvalidateRect(hwnd(), nullptr, FALSE);
    forms::notifyAccessible(hwnd(), EVENT_OBJECT_STATECHANGE);  // pressed, or no longer
}

LRESULT GlassButton::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The key-up will go to whichever window has the focus by then, so the key press must end
        // here.
        if (message == WM_KILLFOCUS) setKeyHeld(false);
        InvalidateRect(hwnd(), nullptr, FALSE);
        break;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd());
        SetCapture(hwnd());
        pressed_ = true;
        setHeld(true);
        return 0;
    case WM_MOUSEMOVE:
        if (pressed_) setHeld(pointerInside(lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!pressed_) return 0;
        const bool inside = pointerInside(lParam);
        ReleaseCapture();  // ends the press (WM_CAPTURECHANGED)
        // WM_CAPTURECHANGED was handled during ReleaseCapture, so pressed_ and held_ are already
        // false when the handler runs.
        if (inside) click();
        return 0;
    }
    // Also reached when another window takes the capture; the press then ends without a click.
    case WM_CAPTURECHANGED:
        pressed_ = false;
        setHeld(false);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && !modifierDown()) {
            click();
            return 0;
        }
        if (wParam == VK_SPACE) setKeyHeld(true);  // the click comes with the character
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE) setKeyHeld(false);
        break;
    case WM_CHAR:
        if (wParam == L' ') {
            click();
            return 0;
        }
        return 0;  // no other character does anything, and nothing beeps
    }
    return PaintedControl::handleMessage(message, wParam, lParam);
}

}  // namespace jov::widgets
