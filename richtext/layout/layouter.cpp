/*
 * Turns a document into a display list by walking its items one paragraph at a time:
 * ParagraphLayout is given each paragraph's items and returns the y where the next one begins,
 * then layoutInto adds border and background frames and finally the overall extent. Style numbers
 * resolve through the style sheet, with defaults for numbers outside it. Fonts come from the
 * metrics adapter and are remembered per text style, so later runs in a style reuse its first
 * measurement.
 */
#include "richtext/layout/layouter.h"

#include <algorithm>

#include "richtext/layout/layout_pixels.h"
#include "richtext/layout/paragraph_layout.h"

namespace jov::richtext {

namespace {

// The lookups below return references, so their fallbacks have to outlive the call.
const TextStyle kDefaultTextStyle;
const ParaStyle kDefaultParaStyle;
const ListLevel kDefaultListLevel;

// Indents count as well as border and background, because they set the left and right sides of the
// frame.
bool sameFrame(const ParaStyle& a, const ParaStyle& b) {
    return a.border == b.border && a.background == b.background && a.leftIndent == b.leftIndent &&
           a.rightIndent == b.rightIndent;
}

bool hasFrame(const ParaStyle& style) {
    return style.border.style != BorderStyle::None || !style.background.color.isNone();
}

}  // namespace

DisplayList Layouter::layout(const Document& document, int width, const LayoutOptions& options) {
    DisplayList list;
    layoutInto(list, document, width, options, 0);
    return list;
}

void Layouter::layoutInto(DisplayList& list, const Document& document, int width, const LayoutOptions& options,
                          int depth) {
    list.document = &document;
    list.layoutWidth = std::max(0, width);
    list.textLeft = std::clamp(options.leftMargin, 0, kMaxPixels);
    // Keeps the text area at least one pixel wide: at width 100 with margins of 60 each, textLeft
    // is 60 and textRight becomes 61, not 40.
    list.textRight = std::max(list.textLeft + 1, width - std::clamp(options.rightMargin, 0, kMaxPixels));
    int64_t y = std::clamp(options.topMargin, 0, kMaxPixels);
    int maxRight = 0;

    ParagraphLayout paragraph(*this, list, document, depth);
    const size_t count = document.items.size();
    int frameParagraphEnd = -1;  // item after the last framed paragraph, for merging frames
    const ParaStyle* frameStyle = nullptr;
    for (size_t first = 0; first < count;) {
        // The item at `first` opens the paragraph whether or not it says so, so each round takes
        // at least one item and the loop ends.
        size_t end = first + 1;
        while (end < count && !document.items[end].startsParagraph()) ++end;
        const size_t firstLine = list.lines.size();
        y = paragraph.layout(first, end, y);

        const ParaStyle& style = paraStyle(document.items[first].paraNo);
        // A paragraph that gave no lines has nothing to frame, and lines[firstLine] would lie past
        // the end.
        if (hasFrame(style) && list.lines.size() > firstLine) {
            const Line& top = list.lines[firstLine];
            const Line& bottom = list.lines.back();
            // Frames merge when the last framed paragraph ended exactly here: after items 3 to 5
            // frameParagraphEnd is 6, so a paragraph starting at 6 can extend that frame, while
            // one starting at 8 opens its own.
            if (frameStyle && frameParagraphEnd == int(first) && sameFrame(*frameStyle, style)) {
                ParagraphFrame& frame = list.frames.back();
                frame.textBox.bottom = bottom.bottom();
            } else {
                ParagraphFrame frame;
                frame.paraNo = document.items[first].paraNo;
                // A hanging first line widens the frame to the left: indents of 40 and -15 give
                // 25, while 40 and 15 give 40.
                int left = clampPixels(style.leftIndent) + std::min(0, clampPixels(style.firstIndent));
                frame.textBox = {list.textLeft + left, top.top, list.textRight - clampPixels(style.rightIndent),
                                 bottom.bottom()};
                list.frames.push_back(frame);
            }
            ParagraphFrame& frame = list.frames.back();
            const Sides& b = style.border.offsets;
            const Sides& g = style.background.offsets;
            // Worked out again after a merge too, since textBox has just grown downwards.
            frame.border = frame.textBox.inflate(b.left, b.top, b.right, b.bottom);
            frame.background = frame.textBox.inflate(g.left, g.top, g.right, g.bottom);
            frameStyle = &style;
            frameParagraphEnd = int(end);
        }
        first = end;
    }
    maxRight = paragraph.maxRight;
    if (document.trailingCheckpoint >= 0) {
        int64_t bottom = list.lines.empty() ? y : list.lines.back().bottom();
        list.marks.push_back({MarkKind::FinalCheckpoint, bottom, list.textLeft, -1});
    }
    list.height = y + std::clamp(options.bottomMargin, 0, kMaxPixels);
    list.width = std::max(list.layoutWidth, maxRight + std::clamp(options.rightMargin, 0, kMaxPixels));
}

const TextStyle& Layouter::textStyle(int no) const {
    return no >= 0 && no < sheet_.textCount() ? sheet_.text(no) : kDefaultTextStyle;
}

const ParaStyle& Layouter::paraStyle(int no) const {
    return no >= 0 && no < sheet_.paraCount() ? sheet_.para(no) : kDefaultParaStyle;
}

// Id 0 marks an entry not yet asked for, as no real font has it; numbers outside the sheet share
// defaultFonts_.
Layouter::Fonts& Layouter::fontsOf(int styleNo) {
    Fonts* fonts = &defaultFonts_;
    if (styleNo >= 0 && styleNo < sheet_.textCount()) {
        if (styleFonts_.size() < size_t(sheet_.textCount())) styleFonts_.resize(size_t(sheet_.textCount()));
        fonts = &styleFonts_[size_t(styleNo)];
    }
    if (fonts->id == 0) {
        const TextStyle& style = textStyle(styleNo);
        const int scale = std::clamp(style.charScale, 1, 1000);
        fonts->id = metrics_.font(style, scale);
        fonts->info = metrics_.info(fonts->id);
        // The full-size font is measured first because the shift depends on its height. With
        // sizeDouble 24 and height 30, the small font gets (48 + 1) / 3 = 16, and the shift is -10
        // for superscript or 5 for subscript; y grows downwards, so negative raises.
        if (style.styleEx & kScriptBits) {
            // Two thirds of the size; raised by a third of the full height, or lowered by a sixth.
            const int fullHeight = fonts->info.height();
            TextStyle small = style;
            small.sizeDouble = std::max(1, (style.sizeDouble * 2 + 1) / 3);
            fonts->id = metrics_.font(small, scale);
            fonts->info = metrics_.info(fonts->id);
            fonts->scriptShift = style.styleEx & kSuperscript ? -fullHeight / 3 : fullHeight / 6;
        }
    }
    return *fonts;
}

FontId Layouter::textFont(int styleNo) { return fontsOf(styleNo).id; }
const FontInfo& Layouter::textFontInfo(int styleNo) { return fontsOf(styleNo).info; }

// Payload, list number and level are each checked before they index anything; a bad one gives the
// default level.
const ListLevel& Layouter::markerLevel(const Document& document, const Item& item) const {
    if (item.payload < 0 || size_t(item.payload) >= document.markers.size()) return kDefaultListLevel;
    const ListMarkerInfo& marker = document.markers[size_t(item.payload)];
    if (marker.listNo < 0 || marker.listNo >= sheet_.listCount()) return kDefaultListLevel;
    const ListStyle& list = sheet_.list(marker.listNo);
    if (marker.level < 0 || size_t(marker.level) >= list.levels.size()) return kDefaultListLevel;
    return list.levels[size_t(marker.level)];
}

Layouter::Fonts Layouter::markerFont(const ListLevel& level) {
    TextStyle style;
    style.fontName = level.fontName;
    style.sizeDouble = level.fontSizeDouble;
    style.style = level.fontStyle;
    style.charset = level.fontCharset;
    style.color = level.fontColor;
    Fonts fonts;
    fonts.id = metrics_.font(style, 100);
    fonts.info = metrics_.info(fonts.id);
    return fonts;
}

}  // namespace jov::richtext
