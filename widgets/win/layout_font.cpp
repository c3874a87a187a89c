/*
 * Builds a GDI font from a layout object in two steps: readLayoutFont reads the settings under a
 * prefix and fills in defaults, and createFont turns them into a font handle that the caller owns.
 */
#include "widgets/win/layout_font.h"

#include "forms/layout_values.h"
#include "common/win/wide_string.h"

namespace jov::widgets {

LayoutFont readLayoutFont(const forms::Form& form, const forms::LayoutObject& layout, forms::Name prefix) {
    const std::string base(std::string_view{prefix});
    LayoutFont font;
    const std::u16string name = forms::stringOr(layout, base + ".Name", u"Tahoma");
    font.name = win::toWide(name);
    // The default of -11 is scaled as well, giving -22 on a form at 192 dpi.
    font.height = form.scale(forms::integerOr(layout, base + ".Height", -11));
    font.bold = forms::hasSetMember(layout, base + ".Style", "fsBold");
    font.italic = forms::hasSetMember(layout, base + ".Style", "fsItalic");
    font.underline = forms::hasSetMember(layout, base + ".Style", "fsUnderline");
    return font;
}

win::GdiObject<HFONT> createFont(const LayoutFont& font, BYTE quality) {
    LOGFONTW logFont{};
    logFont.lfHeight = font.height;
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font.italic;
    logFont.lfUnderline = font.underline;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = quality;
    // Copies at most 31 characters and the terminating null; a longer name is cut.
    lstrcpynW(logFont.lfFaceName, font.name.c_str(), LF_FACESIZE);
    return win::GdiObject<HFONT>(CreateFontIndirectW(&logFont));
}

}  // namespace jov::widgets
