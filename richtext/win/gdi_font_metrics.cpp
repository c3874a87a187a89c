#include "richtext/win/gdi_font_metrics.h"

#include <algorithm>
#include <cwctype>

namespace jov::richtext {
namespace {

constexpr int kMaxFontHeight = 2000;  // pixels; beyond it GDI gives up or draws nothing sensible

std::wstring lowerCase(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

FontInfo measure(HDC dc, HFONT font) {
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return FontInfo{int(metrics.tmAscent), int(metrics.tmDescent), int(metrics.tmExternalLeading),
                    int(metrics.tmAveCharWidth)};
}

}  // namespace

GdiFontMetrics::GdiFontMetrics() : measuringDc_(CreateCompatibleDC(nullptr)) {
    if (const HDC screen = GetDC(nullptr)) {
        dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    if (dpi_ <= 0) dpi_ = 96;
}

GdiFontMetrics::~GdiFontMetrics() {
    for (const Entry& e : entries_) DeleteObject(e.font);
    if (measuringDc_) DeleteDC(measuringDc_);
}

FontId GdiFontMetrics::font(const TextStyle& style, int scalePercent) {
    const int scale = std::clamp(scalePercent, 1, 1000);
    std::wstring face(style.fontName.begin(), style.fontName.end());
    face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
    Key key{lowerCase(face), style.sizeDouble, style.style, style.charset, scale};
    if (const auto found = ids_.find(key); found != ids_.end()) return found->second;

    LOGFONTW logFont{};
    logFont.lfHeight = -std::clamp(MulDiv(style.sizeDouble, dpi_, 144), 1, kMaxFontHeight);
    logFont.lfWeight = (style.style & kBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (style.style & kItalic) ? TRUE : FALSE;
    logFont.lfUnderline = (style.style & kUnderline) ? TRUE : FALSE;
    logFont.lfStrikeOut = (style.style & kStrikeOut) ? TRUE : FALSE;
    logFont.lfCharSet = static_cast<BYTE>(std::clamp(style.charset, 0, 255));
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::copy(face.begin(), face.end(), logFont.lfFaceName);
    if (scale != 100) {
        // A horizontal scale is a width relative to the font's own average character width.
        if (const HFONT plain = CreateFontIndirectW(&logFont)) {
            logFont.lfWidth = std::max(1, MulDiv(measure(measuringDc_, plain).averageCharWidth, scale, 100));
            DeleteObject(plain);
        }
    }
    HFONT handle = CreateFontIndirectW(&logFont);
    if (!handle) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    entries_.push_back(Entry{handle, measure(measuringDc_, handle)});
    const FontId id = FontId(entries_.size());
    ids_.emplace(std::move(key), id);
    return id;
}

const GdiFontMetrics::Entry* GdiFontMetrics::entry(FontId font) const {
    if (font <= 0 || size_t(font) > entries_.size()) return nullptr;
    return &entries_[size_t(font) - 1];
}

HFONT GdiFontMetrics::handle(FontId font) const {
    const Entry* e = entry(font);
    return e ? e->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

FontInfo GdiFontMetrics::info(FontId font) {
    const Entry* e = entry(font);
    return e ? e->info : measure(measuringDc_, handle(font));
}

void GdiFontMetrics::advances(FontId font, std::u16string_view text, int* out) {
    if (text.empty()) return;
    const HGDIOBJ previous = SelectObject(measuringDc_, handle(font));
    // GDI takes an int count; a text item longer than that is measured in slices.
    constexpr size_t kSlice = 1 << 20;
    for (size_t start = 0; start < text.size(); start += kSlice) {
        const int count = int(std::min(kSlice, text.size() - start));
        extents_.assign(size_t(count), 0);
        SIZE size{};
        if (!GetTextExtentExPointW(measuringDc_, reinterpret_cast<const wchar_t*>(text.data() + start), count, 0,
                                   nullptr, extents_.data(), &size)) {
            std::fill(out + start, out + start + size_t(count), 0);
            continue;
        }
        // The extents are cumulative: unit i ends at extents_[i].
        for (int i = 0; i < count; ++i) out[start + size_t(i)] = extents_[size_t(i)] - (i ? extents_[size_t(i) - 1] : 0);
    }
    SelectObject(measuringDc_, previous);
}

}  // namespace jov::richtext
