/*
 * Breaks a caption into lines and centres them in a box. layoutCaption calls wrapWords, which
 * splits at line feeds and hands each piece to wrapParagraph. The lines are views into the
 * caller's text, which must outlive them.
 */
#include "widgets/caption_layout.h"

namespace jov::widgets {
namespace {

// Carriage return counts as blank, so CR LF endings leave nothing behind; lines may also break at
// a no-break space.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == 0x00A0; }

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

void wrapParagraph(std::u16string_view paragraph, int maxWidth, const TextMeasure& measure,
                   std::vector<std::u16string_view>& lines) {
    paragraph = trimmed(paragraph);
    while (!paragraph.empty()) {
        // Extend the line word by word while it still fits.
        size_t lineEnd = 0;
        size_t position = 0;
        while (position < paragraph.size()) {
            size_t wordEnd = position;
            while (wordEnd < paragraph.size() && !isBlank(paragraph[wordEnd])) ++wordEnd;
            // The first word is taken unmeasured, so each pass consumes something and the outer
            // loop ends. At 10 pixels a character and a width of 50, "ab cd ef" breaks after "ab
            // cd".
            if (lineEnd > 0 && measure.width(paragraph.substr(0, wordEnd)) > maxWidth) break;
            lineEnd = wordEnd;
            position = wordEnd;
            while (position < paragraph.size() && isBlank(paragraph[position])) ++position;
        }
        lines.push_back(trimmed(paragraph.substr(0, lineEnd)));
        paragraph = trimmed(paragraph.substr(lineEnd));
    }
}

}  // namespace

std::vector<std::u16string_view> wrapWords(std::u16string_view text, int maxWidth, const TextMeasure& measure) {
    std::vector<std::u16string_view> lines;
    while (true) {
        const size_t feed = text.find(u'\n');
        // A blank paragraph adds no line, so consecutive line feeds leave no gap.
        wrapParagraph(text.substr(0, feed), maxWidth, measure, lines);
        if (feed == std::u16string_view::npos) break;
        text.remove_prefix(feed + 1);
    }
    return lines;
}

std::vector<CaptionLine> layoutCaption(std::u16string_view text, const Rect& box, int lineHeight,
                                       const TextMeasure& measure) {
    const std::vector<std::u16string_view> lines = wrapWords(text, box.width(), measure);
    std::vector<CaptionLine> placed;
    placed.reserve(lines.size());
    const int blockHeight = static_cast<int>(lines.size()) * lineHeight;
    // Negative offsets are fine: two 14-pixel lines in a 20-pixel box start 4 above it.
    int y = box.top + (box.height() - blockHeight) / 2;
    for (std::u16string_view line : lines) {
        placed.push_back(CaptionLine{line, box.left + (box.width() - measure.width(line)) / 2, y});
        y += lineHeight;
    }
    return placed;
}

}  // namespace jov::widgets
