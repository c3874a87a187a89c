// The colours a text run is painted in, from its style, the sheet, and whether the mouse is over
// its link or the run is selected. Selection wins over hovering; a hovered link takes its style's
// hover colour, else the sheet's, else its normal colour, and a background only from its style's
// hover background (none: no background while hovered).
#pragma once
#include "common/color.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

struct RunColors {
    Color text;
    Color back;  // none: nothing painted behind the text
    friend bool operator==(const RunColors&, const RunColors&) = default;
};

inline RunColors runColors(const TextStyle& style, const StyleSheet& sheet, bool hovered, bool selected) {
    if (selected) return {sheet.selectionTextColor, sheet.selectionColor};
    if (hovered && style.jump) {
        Color text = !style.hoverColor.isNone() ? style.hoverColor
                     : !sheet.hoverColor.isNone() ? sheet.hoverColor
                                                  : style.color;
        return {text, style.hoverBackColor};
    }
    return {style.color, style.backColor};
}

}  // namespace jov::richtext
