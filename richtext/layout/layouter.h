// Lays a document out for a width: breaks paragraphs into lines at the text width (the width less
// the left and right margins), aligns and indents them, places list markers, pictures, rules and
// tables (each cell laid out as a document of its own at the cell's width), and records frames and
// marks. One pass over the document: every text item is measured once, with one call to the font
// metrics per item; a line break costs a rescan of at most the line it carries over.
//
// List paragraphs take their indents from the list level (marker at the marker indent, text at the
// left indent plus the first indent, never over the marker); the paragraph style gives alignment,
// right indent, spacing and frame.
//
// Here: the pass over paragraphs and their frames. Paragraphs in paragraph_layout.h (lines broken by
// line_breaker.h), tables in table_layout.cpp.
#pragma once
#include <vector>

#include "richtext/document/document.h"
#include "richtext/layout/display_list.h"
#include "richtext/layout/font_metrics.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

struct LayoutOptions {
    int leftMargin = 5, rightMargin = 5, topMargin = 5, bottomMargin = 5;
};

// Height of the line that holds a horizontal rule, and its thickness.
constexpr int kRuleLineHeight = 11;
constexpr int kRuleThickness = 1;

class Layouter {
public:
    Layouter(const StyleSheet& sheet, FontMetrics& metrics) : sheet_(sheet), metrics_(metrics) {}

    DisplayList layout(const Document& document, int width, const LayoutOptions& options = {});

    // Styles by number; numbers outside the sheet give the default style.
    const TextStyle& textStyle(int no) const;
    const ParaStyle& paraStyle(int no) const;
    FontId textFont(int styleNo);
    const FontInfo& textFontInfo(int styleNo);
    // The list level a marker item shows (the default level when its list is unknown).
    const ListLevel& markerLevel(const Document& document, const Item& item) const;
    const StyleSheet& sheet() const { return sheet_; }
    FontMetrics& metrics() { return metrics_; }

private:
    struct Fonts {
        FontId id = 0;
        FontInfo info;
        int scriptShift = 0;  // superscript, subscript: baseline offset, + lowers
    };
    friend class ParagraphLayout;

    void layoutInto(DisplayList& list, const Document& document, int width, const LayoutOptions& options,
                    int depth);
    TableBox layoutTable(const Table& table, int32_t item, int availableWidth, int depth);
    Fonts markerFont(const ListLevel& level);

    const StyleSheet& sheet_;
    FontMetrics& metrics_;
    Fonts& fontsOf(int styleNo);

    std::vector<Fonts> styleFonts_;  // by text style number; id 0 until first asked
    Fonts defaultFonts_;             // for numbers outside the sheet
};

}  // namespace jov::richtext
