// Captions of the buttons: broken into lines at blanks so that each fits the available width,
// and centred both ways in a box. The width of a piece of text comes from the platform.
#pragma once
#include <string_view>
#include <vector>

namespace jov::widgets {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(std::u16string_view text) const = 0;
};

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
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
std::vector<CaptionLine> layoutCaption(std::u16string_view text, const Box& box, int lineHeight,
                                       const TextMeasure& measure);

}  // namespace jov::widgets
