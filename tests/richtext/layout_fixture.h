// A small world for layout, selection and view tests: a style sheet whose fonts the fixed-advance
// metrics measure exactly (text style 0: 10 px per character, 20 px high with the baseline 16 px
// down; style 1: twice that), documents built by hand, and readers of the display list.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/document/item_text.h"
#include "richtext/layout/layouter.h"
#include "richtext/selection/position.h"
#include "tests/support/fixed_metrics.h"

namespace jov::richtext {
inline void PrintTo(const TextPos& p, std::ostream* os) { *os << "(" << p.item << ", " << p.offset << ")"; }
}  // namespace jov::richtext

namespace jov::richtext::testing {

class LayoutFixture {
public:
    LayoutFixture() {
        sheet.appendText(TextStyle{});  // 0: 10 px advance, 16 + 4 px high
        TextStyle big;
        big.sizeDouble = 40;            // 1: 20 px advance, 32 + 8 px high
        sheet.appendText(big);
        TextStyle link;
        link.jump = true;               // 2: a link style
        link.color = Color::fromRgb(0x008000);
        sheet.appendText(link);
        sheet.appendPara(ParaStyle{});  // 0: left aligned, no indents
    }

    int addPara(ParaStyle style) { return sheet.appendPara(std::move(style)); }
    int addText(TextStyle style) { return sheet.appendText(std::move(style)); }

    // Appends paragraphs of style 0 text, one per string.
    void paragraphs(std::initializer_list<std::u16string_view> texts, int paraNo = 0, int styleNo = 0) {
        for (auto text : texts) doc.appendText(text, styleNo, paraNo, true);
    }

    DisplayList layout(int width) {
        Layouter layouter(sheet, metrics);
        return layouter.layout(doc, width);
    }

    // The text of each line as its pieces show it; tabs as '\t', objects as '#', markers as '*'.
    static std::vector<std::u16string> lineTexts(const DisplayList& list) {
        std::vector<std::u16string> out;
        for (const Line& line : list.lines) {
            std::u16string text;
            for (uint32_t k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k) {
                const Piece& p = list.pieces[k];
                const Item& item = list.document->items[size_t(p.item)];
                switch (p.kind) {
                case PieceKind::Text: text += itemText(*list.document, item).substr(p.start, p.length); break;
                case PieceKind::Tab: text += u'\t'; break;
                case PieceKind::Marker: text += u'*'; break;
                default: text += u'#'; break;
                }
            }
            out.push_back(text);
        }
        return out;
    }

    const Piece& piece(const DisplayList& list, size_t line, size_t k) const {
        return list.pieces[list.lines[line].firstPiece + k];
    }

    StyleSheet sheet;
    FixedAdvanceMetrics metrics;
    Document doc;
};

}  // namespace jov::richtext::testing
