// The view's fonts and text measuring with GDI. Each distinct request (face, size, style bits,
// character set, horizontal scale) makes one HFONT, kept until the adapter goes, so the ids that
// display lists hold stay valid across relayouts. Sizes are points at the screen's resolution.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "richtext/layout/font_metrics.h"

namespace jov::richtext {

class GdiFontMetrics final : public FontMetrics {
public:
    GdiFontMetrics();
    ~GdiFontMetrics() override;
    GdiFontMetrics(const GdiFontMetrics&) = delete;
    GdiFontMetrics& operator=(const GdiFontMetrics&) = delete;

    FontId font(const TextStyle& style, int scalePercent = 100) override;
    FontInfo info(FontId font) override;
    void advances(FontId font, std::u16string_view text, int* out) override;

    // The GDI font of an id handed out here; the default GUI font for an unknown id.
    HFONT handle(FontId font) const;

private:
    // Face (lower case), height in half-points, style bits, character set, scale.
    using Key = std::tuple<std::wstring, int, int, int, int>;
    struct Entry {
        HFONT font = nullptr;
        FontInfo info;
    };
    const Entry* entry(FontId font) const;

    HDC measuringDc_ = nullptr;
    int dpi_ = 96;
    std::map<Key, FontId> ids_;
    std::vector<Entry> entries_;  // id - 1
    std::vector<int> extents_;    // scratch for advances()
};

}  // namespace jov::richtext
