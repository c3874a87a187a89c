// Captions of the buttons: broken into lines at blanks so that each fits the available width,
// and centred both ways in a box. The width of a piece of text comes from the platform.
#pragma once
#include <string_view>
#include <vector>

#include "common/geometry.h"

namespace jov::widgets {

// The width of a caption in the font the button has already chosen. Not the rich text's
// FontMetrics: that one picks fonts by text style and gives an advance per UTF-16 unit for the
// line breaker, while a caption is one font and only whole pieces of it are measured.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(std::u16string_view text) const = 0;
};

struct CaptionLine {
    std::u16string_view text;
    int x = 0, y = 0;  // top-left of the line
};

// Greedy word wrapping: as many blank-separated words per line as fit in `maxWidth`; a word wider
// than that stands on a line of its own (the painter clips it). Line feeds force a break; blanks at
// the ends of a line are dropped. An empty text gives no line.
std::vector<std::u16string_view> wrapWords(std::u16string_view text, int maxWidth, const TextMeasure& measure);

// The wrapped lines placed in `box`: each centred horizontally, the block centred vertically (it
// may overflow the box, above and below alike, when it is taller).
std::vector<CaptionLine> layoutCaption(std::u16string_view text, const Rect& box, int lineHeight,
                                       const TextMeasure& measure);

}  // namespace jov::widgets
