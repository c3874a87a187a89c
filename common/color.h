// Colours as the layout and the style sheet name them: a fixed #RRGGBB value, one of the user's
// system colours (resolved by the platform when drawing), or none (an unset optional colour).
#pragma once
#include <cstdint>
#include <string_view>
#include <optional>

namespace jov {

// The system colours the program uses; the platform maps each to its own colour index.
enum class SystemColor : uint8_t {
    WindowText, Window, CaptionText, ActiveCaption, ButtonFace, ButtonShadow, ButtonHighlight,
    Highlight, HighlightText, MenuHighlight, Desktop, GrayText, InfoText, InfoBackground, HotLight,
};

struct Color {
    enum class Kind : uint8_t { None, Rgb, System };
    Kind kind = Kind::None;
    uint32_t rgb = 0;  // 0xRRGGBB when kind == Rgb
    SystemColor system = SystemColor::WindowText;

    static constexpr Color none() { return {}; }
    static constexpr Color fromRgb(uint32_t rgb) { return {Kind::Rgb, rgb & 0xFFFFFFu, SystemColor::WindowText}; }
    static constexpr Color fromSystem(SystemColor c) { return {Kind::System, 0, c}; }
    constexpr bool isNone() const { return kind == Kind::None; }

    friend constexpr bool operator==(const Color& a, const Color& b) {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::Rgb) return a.rgb == b.rgb;
        if (a.kind == Kind::System) return a.system == b.system;
        return true;
    }
};

// Windows' standard values of the system colours (the scheme of a plain desktop).
uint32_t defaultSystemColor(SystemColor c);

// Turns a colour into #RRGGBB. System colours take their standard values here, where no platform
// is asked (the writers, tests, benchmarks); the platform's resolver answers with the user's.
class ColorResolver {
public:
    virtual ~ColorResolver() = default;
    virtual uint32_t systemColor(SystemColor c) const { return defaultSystemColor(c); }
    uint32_t resolve(Color c, uint32_t fallback = 0) const {
        switch (c.kind) {
        case Color::Kind::Rgb: return c.rgb;
        case Color::Kind::System: return systemColor(c.system);
        default: return fallback;
        }
    }
};

// Parses a colour as the layout resource writes it: "#RRGGBB", a named fixed colour ("clNavy",
// "clMoneyGreen", ...), a system colour ("clWindowText", "clMenuHighlight", ...) or "clNone".
std::optional<Color> parseColorName(std::string_view name);

}  // namespace jov
