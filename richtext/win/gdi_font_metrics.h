// The view's fonts and text measuring with GDI. Each distinct request (face, size, style bits,
// character set, horizontal scale) gets an id for the adapter's life; its HFONT is held in a
// FontCache, at most FontCache::kDefaultLiveFonts at a time. Sizes are points at the screen's
// resolution.
#pragma once
#include <windows.h>

#include <vector>

#include "common/win/gdi.h"
#include "richtext/layout/font_cache.h"
#include "richtext/layout/font_metrics.h"

namespace jov::richtext {

class GdiFontMetrics final : public FontMetrics, private FontFactory {
public:
    GdiFontMetrics();
    ~GdiFontMetrics() override;
    GdiFontMetrics(const GdiFontMetrics&) = delete;
    GdiFontMetrics& operator=(const GdiFontMetrics&) = delete;

    FontId font(const TextStyle& style, int scalePercent = 100) override;
    FontInfo info(FontId font) override;
    void advances(FontId font, std::u16string_view text, int* out) override;

    // The GDI font of an id handed out here, live until the next call of handle() or advances();
    // the default GUI font for an unknown id.
    HFONT handle(FontId font);

private:
    Handle create(const FontRequest& request) override;
    FontInfo measure(Handle font) override;
    void release(Handle font) override;

    win::GdiObject<HDC> measuringDc_;
    int dpi_;
    FontCache cache_{*this};
    std::vector<int> extents_;  // scratch for advances()
};

}  // namespace jov::richtext
