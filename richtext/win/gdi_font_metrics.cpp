/*
 * Turns text styles into GDI fonts and measures text with them. font reduces a style to a
 * normalized request and gets an id from the cache; the cache, given this object as its factory,
 * relies on create, measure and release for the actual fonts. handle and info look an id up again
 * and fall back to the default GUI font. Measuring runs on a memory DC of its own, with each font
 * selected just for the duration of a call.
 */
#include "richtext/win/gdi_font_metrics.h"

#include <algorithm>
#include <cwctype>

#include "common/win/gdi.h"

namespace jov::richtext {
namespace {

constexpr int kMaxFontHeight = 2000;  // pixels; beyond it GDI gives up or draws nothing sensible

}  // namespace

GdiFontMetrics::GdiFontMetrics() : measuringDc_(CreateCompatibleDC(nullptr)), dpi_(win::screenDpi()) {}

GdiFontMetrics::~GdiFontMetrics() = default;

FontId GdiFontMetrics::font(const TextStyle& style, int scalePercent) {
    FontRequest request;
    // One place of LF_FACESIZE stays free for the terminating null, which create gets from its
    // zeroed LOGFONTW.
    request.face.assign(style.fontName, 0, std::min<size_t>(style.fontName.size(), LF_FACESIZE - 1));
    for (char16_t& c : request.face) c = static_cast<char16_t>(std::towlower(c));  // GDI matches faces so
    request.sizeDouble = style.sizeDouble;
    request.style = style.style;
    request.charset = style.charset;
    request.scalePercent = std::clamp(scalePercent, 1, 1000);
    return cache_.id(request);
}

FontFactory::Handle GdiFontMetrics::create(const FontRequest& request) {
    LOGFONTW logFont{};
    // 144 is 2 * 72, as the size counts half points: 12 points is 24, and 24 * 96 / 144 gives 16
    // pixels at 96 dpi. The minus sign asks for character height rather than cell height; 0 would
    // mean a default height, hence the minimum of 1.
    logFont.lfHeight = -std::clamp(MulDiv(request.sizeDouble, dpi_, 144), 1, kMaxFontHeight);
    logFont.lfWeight = (request.style & kBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (request.style & kItalic) ? TRUE : FALSE;
    logFont.lfUnderline = (request.style & kUnderline) ? TRUE : FALSE;
    logFont.lfStrikeOut = (request.style & kStrikeOut) ? TRUE : FALSE;
    logFont.lfCharSet = static_cast<BYTE>(std::clamp(request.charset, 0, 255));
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::copy(request.face.begin(), request.face.end(), logFont.lfFaceName);
    // A plain font is made first just to learn its average width: 8 pixels at 150 percent gives
    // lfWidth 12. The minimum is 1 because 0 would mean the unscaled width.
    if (request.scalePercent != 100) {
        // A horizontal scale is a width relative to the font's own average character width.
        if (const win::GdiObject<HFONT> plain{CreateFontIndirectW(&logFont)})
            logFont.lfWidth = std::max(1, MulDiv(measure(plain.get()).averageCharWidth, request.scalePercent, 100));
    }
    HFONT handle = CreateFontIndirectW(&logFont);
    if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return handle;
}

FontInfo GdiFontMetrics::measure(Handle font) {
    // Zeroed, so that a failed query yields zeros rather than stray values.
    TEXTMETRICW metrics{};
    const win::SelectedObject selected(measuringDc_.get(), static_cast<HFONT>(font));
    GetTextMetricsW(measuringDc_.get(), &metrics);
    return FontInfo{int(metrics.tmAscent), int(metrics.tmDescent), int(metrics.tmExternalLeading),
                    int(metrics.tmAveCharWidth)};
}

void GdiFontMetrics::release(Handle font) { DeleteObject(static_cast<HFONT>(font)); }  // a stock font stays

HFONT GdiFontMetrics::handle(FontId font) {
    const Handle live = cache_.handle(font);
    return live ? static_cast<HFONT>(live) : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

FontInfo GdiFontMetrics::info(FontId font) {
    const FontInfo* known = cache_.info(font);
    return known ? *known : measure(handle(font));
}

// Writes one width per UTF-16 unit, so `out` needs room for text.size() values. Cumulative extents
// 7, 12, 20 become widths 7, 5, 8.
void GdiFontMetrics::advances(FontId font, std::u16string_view text, int* out) {
    if (text.empty()) return;
    const win::SelectedObject selected(measuringDc_.get(), handle(font));
    // GDI takes an int count; a text item longer than that is measured in slices.
    constexpr size_t kSlice = 1 << 20;
    // Extents start from zero again in each slice, so its first unit takes its extent as it is.
    for (size_t start = 0; start < text.size(); start += kSlice) {
        const int count = int(std::min(kSlice, text.size() - start));
        extents_.assign(size_t(count), 0);
        SIZE size{};
        if (!GetTextExtentExPointW(measuringDc_.get(), reinterpret_cast<const wchar_t*>(text.data() + start), count, 0,
                                   nullptr, extents_.data(), &size)) {
            // A slice that cannot be measured gets zero widths, so `out` is filled in any case,
            // and the next slice is still tried.
            std::fill(out + start, out + start + size_t(count), 0);
            continue;
        }
        // The extents are cumulative: unit i ends at extents_[i].
        for (int i = 0; i < count; ++i) out[start + size_t(i)] = extents_[size_t(i)] - (i ? extents_[size_t(i) - 1] : 0);
    }
}

}  // namespace jov::richtext
