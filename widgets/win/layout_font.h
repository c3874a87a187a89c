// Fonts as the layout sets them: <prefix>.Name, <prefix>.Height (negative: the em height in
// pixels at 96 dpi) and <prefix>.Style, scaled to the form's resolution.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "common/win/gdi.h"
#include "forms/win/form.h"

namespace jov::widgets {

struct LayoutFont {
    std::wstring name = L"Tahoma";
    int height = -11;  // GDI's lfHeight, already scaled
    bool bold = false, italic = false, underline = false;
};

LayoutFont readLayoutFont(const forms::Form& form, const forms::LayoutObject& layout, forms::Name prefix);

win::GdiObject<HFONT> createFont(const LayoutFont& font, BYTE quality = CLEARTYPE_QUALITY);

}  // namespace jov::widgets
