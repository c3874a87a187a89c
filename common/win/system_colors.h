// The user's Windows colours for the colours the layout names (clMenuHighlight, clBackground, ...),
// and the conversion of the core's 0xRRGGBB to GDI's COLORREF.
#pragma once
#include <windows.h>

#include "common/color.h"

namespace jov::win {

class SystemColors : public ColorResolver {
public:
    uint32_t systemColor(SystemColor color) const override;
};

constexpr COLORREF toColorRef(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A layout colour as #RRGGBB, system colours resolved now.
uint32_t resolveColor(Color color, uint32_t fallback);

}  // namespace jov::win
