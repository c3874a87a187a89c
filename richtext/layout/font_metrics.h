// How the layout measures text without knowing the platform: it asks for a font by text style and
// gets an opaque id back, then asks for the font's vertical metrics and for the advance of every
// UTF-16 unit of a string. The platform adapter (GDI on Windows, a fixed-advance fake in tests)
// creates the real fonts, owns them, and keeps every id valid until the adapter itself is destroyed,
// so display lists may hold ids across relayouts.
#pragma once
#include <cstdint>
#include <string_view>

#include "richtext/style/style_sheet.h"

namespace jov::richtext {

// An adapter-owned font. 0 is never handed out and means "no font".
using FontId = int32_t;

struct FontInfo {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below the baseline
    int lineGap = 0;   // recommended extra space between lines (external leading)
    int averageCharWidth = 0;
    int height() const { return ascent + descent; }
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // The font that draws `style` (name, size, bold, italic, underline, strike-out, charset) with
    // its glyphs stretched horizontally to scalePercent. Equal requests give equal ids.
    virtual FontId font(const TextStyle& style, int scalePercent = 100) = 0;
    virtual FontInfo info(FontId font) = 0;
    // out[i] = advance in pixels of text[i]; the units of a surrogate pair or of a base letter
    // with combining marks may split the cluster's advance between them in any way.
    virtual void advances(FontId font, std::u16string_view text, int* out) = 0;
};

}  // namespace jov::richtext
