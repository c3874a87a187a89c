// Text filled with a colour that changes from row to row. The text is drawn white on black into a
// 32-bit bitmap; each pixel's grey level is the glyph's coverage there, which becomes the alpha of
// the row's colour, and the result is blended over the destination. Plain GDI text, so glyphs and
// font fallback are the system's own.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "common/win/gdi.h"

namespace jov::widgets {

class TextMask {
public:
    TextMask(HDC reference, int width, int height);
    TextMask(const TextMask&) = delete;
    TextMask& operator=(const TextMask&) = delete;

    bool valid() const { return pixels_ != nullptr; }
    HDC dc() const { return dc_.get(); }  // draw the text here in white
    // Turns coverage into premultiplied colour: rowColor(y) gives 0xRRGGBB for row y.
    void colorize(const std::function<uint32_t(int)>& rowColor);
    void blendOnto(HDC destination) const;

private:
    int width_, height_;
    win::GdiObject<HBITMAP> bitmap_;
    win::GdiObject<HDC> dc_;  // freed before the bitmap it holds
    std::optional<win::SelectedObject> selection_;  // the bitmap in dc_, out before either goes
    uint32_t* pixels_ = nullptr;
};

}  // namespace jov::widgets
