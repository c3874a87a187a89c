/*
 * Turns colour names into Color values and gives the system colours their standard values.
 * parseColorName takes the hexadecimal form apart itself and looks anything else up in a constant
 * table. A system colour leaves here as its SystemColor, not as a number, so the lookup doesn't
 * fix its RGB value; that comes later from a resolver, whose default answer is defaultSystemColor.
 * Nothing here changes after compilation, so calls need no order.
 */
#include "common/color.h"

#include "common/hex_digit.h"

#include <array>

namespace jov {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Values are 0xRRGGBB, red first, unlike GDI's COLORREF: clMaroon is 0x800000 and clNavy 0x000080.
// The names are searched from the top, so if one were entered twice the first entry would win.
constexpr std::array kNamedColors{
    NamedColor{"clNone", Color::none()},
    NamedColor{"clDefault", Color::none()},
    NamedColor{"clBlack", Color::fromRgb(0x000000)},
    NamedColor{"clMaroon", Color::fromRgb(0x800000)},
    NamedColor{"clGreen", Color::fromRgb(0x008000)},
    NamedColor{"clOlive", Color::fromRgb(0x808000)},
    NamedColor{"clNavy", Color::fromRgb(0x000080)},
    NamedColor{"clPurple", Color::fromRgb(0x800080)},
    NamedColor{"clTeal", Color::fromRgb(0x008080)},
    NamedColor{"clGray", Color::fromRgb(0x808080)},
    NamedColor{"clSilver", Color::fromRgb(0xC0C0C0)},
    NamedColor{"clRed", Color::fromRgb(0xFF0000)},
    NamedColor{"clLime", Color::fromRgb(0x00FF00)},
    NamedColor{"clYellow", Color::fromRgb(0xFFFF00)},
    NamedColor{"clBlue", Color::fromRgb(0x0000FF)},
    NamedColor{"clFuchsia", Color::fromRgb(0xFF00FF)},
    NamedColor{"clAqua", Color::fromRgb(0x00FFFF)},
    NamedColor{"clWhite", Color::fromRgb(0xFFFFFF)},
    NamedColor{"clMoneyGreen", Color::fromRgb(0xC0DCC0)},
    NamedColor{"clSkyBlue", Color::fromRgb(0xA6CAF0)},
    NamedColor{"clCream", Color::fromRgb(0xFFFBF0)},
    NamedColor{"clMedGray", Color::fromRgb(0xA0A0A4)},
    NamedColor{"clWindowText", Color::fromSystem(SystemColor::WindowText)},
    NamedColor{"clWindow", Color::fromSystem(SystemColor::Window)},
    NamedColor{"clCaptionText", Color::fromSystem(SystemColor::CaptionText)},
    NamedColor{"clActiveCaption", Color::fromSystem(SystemColor::ActiveCaption)},
    NamedColor{"clBtnFace", Color::fromSystem(SystemColor::ButtonFace)},
    NamedColor{"clBtnShadow", Color::fromSystem(SystemColor::ButtonShadow)},
    NamedColor{"clBtnHighlight", Color::fromSystem(SystemColor::ButtonHighlight)},
    NamedColor{"clHighlight", Color::fromSystem(SystemColor::Highlight)},
    NamedColor{"clHighlightText", Color::fromSystem(SystemColor::HighlightText)},
    NamedColor{"clMenuHighlight", Color::fromSystem(SystemColor::MenuHighlight)},
    NamedColor{"clBackground", Color::fromSystem(SystemColor::Desktop)},
    NamedColor{"clGrayText", Color::fromSystem(SystemColor::GrayText)},
    NamedColor{"clInfoText", Color::fromSystem(SystemColor::InfoText)},
    NamedColor{"clInfoBk", Color::fromSystem(SystemColor::InfoBackground)},
    NamedColor{"clHotLight", Color::fromSystem(SystemColor::HotLight)},
};

}  // namespace

uint32_t defaultSystemColor(SystemColor color) {
    switch (color) {
    case SystemColor::WindowText: return 0x000000;
    case SystemColor::Window: return 0xFFFFFF;
    case SystemColor::CaptionText: return 0x000000;
    case SystemColor::ActiveCaption: return 0x99B4D1;
    case SystemColor::ButtonFace: return 0xF0F0F0;
    case SystemColor::ButtonShadow: return 0xA0A0A0;
    case SystemColor::ButtonHighlight: return 0xFFFFFF;
    case SystemColor::Highlight: return 0x3399FF;
    case SystemColor::HighlightText: return 0xFFFFFF;
    case SystemColor::MenuHighlight: return 0x3399FF;
    case SystemColor::Desktop: return 0x000000;
    case SystemColor::GrayText: return 0x6D6D6D;
    case SystemColor::InfoText: return 0x000000;
    case SystemColor::InfoBackground: return 0xFFFFE1;
    case SystemColor::HotLight: return 0x0066CC;
    }
    // Every enumerator returns above, so only a value cast from outside the enumeration gets here.
    return 0;
}

// Matching is exact, including case. "clNone" and "clDefault" succeed with a Color that is none,
// while an unknown name gives nullopt, so callers must test the optional before isNone().
std::optional<Color> parseColorName(std::string_view name) {
    // Exactly six digits: "#FFF" falls through to the table and ends as nullopt.
    if (name.size() == 7 && name[0] == '#') {
        uint32_t rgb = 0;
        for (char c : name.substr(1)) {
            int digit = hexDigitValue(c);
            if (digit < 0) return std::nullopt;
            // Six digits fill 24 bits, so nothing overflows: "#0066CC" gives 0x0066CC.
            rgb = rgb * 16 + uint32_t(digit);
        }
        return Color::fromRgb(rgb);
    }
    for (const NamedColor& named : kNamedColors)
        if (named.name == name) return named.color;
    return std::nullopt;
}

}  // namespace jov
