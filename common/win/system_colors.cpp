/*
 * Maps the layout's system colours to Win32 colour indexes, asks Windows for the current value and
 * reorders its bytes to 0xRRGGBB.
 */
#include "common/win/system_colors.h"

namespace jov::win {
namespace {

int colorIndex(SystemColor color) {
    switch (color) {
    case SystemColor::WindowText: return COLOR_WINDOWTEXT;
    case SystemColor::Window: return COLOR_WINDOW;
    case SystemColor::CaptionText: return COLOR_CAPTIONTEXT;
    case SystemColor::ActiveCaption: return COLOR_ACTIVECAPTION;
    case SystemColor::ButtonFace: return COLOR_BTNFACE;
    case SystemColor::ButtonShadow: return COLOR_BTNSHADOW;
    case SystemColor::ButtonHighlight: return COLOR_BTNHIGHLIGHT;
    case SystemColor::Highlight: return COLOR_HIGHLIGHT;
    case SystemColor::HighlightText: return COLOR_HIGHLIGHTTEXT;
    case SystemColor::MenuHighlight: return COLOR_MENUHILIGHT;
    case SystemColor::Desktop: return COLOR_DESKTOP;
    case SystemColor::GrayText: return COLOR_GRAYTEXT;
    case SystemColor::InfoText: return COLOR_INFOTEXT;
    case SystemColor::InfoBackground: return COLOR_INFOBK;
    case SystemColor::HotLight: return COLOR_HOTLIGHT;
    }
    // Reached only by a value that none of the cases lists.
    return COLOR_WINDOWTEXT;
}

}  // namespace

uint32_t SystemColors::systemColor(SystemColor color) const {
    const COLORREF value = GetSysColor(colorIndex(color));
    // A COLORREF keeps red in its lowest byte, so the bytes swap ends: 0x00D77800 has red 0x00,
    // green 0x78 and blue 0xD7, and becomes 0x0078D7.
    return (uint32_t{GetRValue(value)} << 16) | (uint32_t{GetGValue(value)} << 8) | GetBValue(value);
}

// Nothing is cached here, so a temporary resolver is enough.
uint32_t resolveColor(Color color, uint32_t fallback) { return SystemColors{}.resolve(color, fallback); }

}  // namespace jov::win
