// A small sheet and a document that exercises every kind of item the writers handle: styled text
// with non-ASCII letters, a link, a list paragraph, a table with a nested table, a picture, a rule,
// a page break and bookmarks. Shared by the writer tests.
#pragma once
#include <memory>

#include "richtext/document/document.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext::fixtures {

// The values are the indexes of the text styles in writerSheet, so they must follow the order of
// its appendText calls; a style inserted in one place alone would shift the look of the items
// after it.
enum TextNo { kNormal, kHeading, kLink, kVietnamese, kSymbolText };
// Indexes of the paragraph styles, in the order of the sheet's appendPara calls.
enum ParaNo { kLeft, kCentered, kFramed };

// Some styles carry a name and others leave it unset, and fields not assigned keep their defaults,
// so writers meet both named and unnamed styles.
inline StyleSheet writerSheet() {
    StyleSheet sheet;
    TextStyle normal;
    normal.styleName = u"Normal";
    sheet.appendText(normal);
    TextStyle heading;
    heading.styleName = u"Heading";
    // Sizes are in half-points: 40 is 20 pt, and the 24 further down is 12 pt.
    heading.sizeDouble = 40;
    heading.style = kBold;
    heading.color = Color::fromRgb(0x0000FF);
    sheet.appendText(heading);
    TextStyle link;
    link.styleName = u"Jump";
    link.style = kUnderline;
    link.color = Color::fromRgb(0x008000);
    link.jump = true;
    sheet.appendText(link);
    TextStyle vietnamese;
    vietnamese.fontName = u"Times New Roman";
    vietnamese.sizeDouble = 24;
    vietnamese.style = kItalic | kStrikeOut;
    vietnamese.color = Color::fromRgb(0x800000);
    vietnamese.backColor = Color::fromRgb(0xFFFF00);
    vietnamese.charset = kVietnameseCharset;
    vietnamese.vShift = 50;
    sheet.appendText(vietnamese);
    TextStyle symbol;
    symbol.fontName = u"Symbol";
    symbol.charset = kSymbolCharset;
    sheet.appendText(symbol);

    ParaStyle left;
    left.styleName = u"Left";
    sheet.appendPara(left);
    ParaStyle centered;
    centered.alignment = Alignment::Center;
    centered.spaceAfter = 5;
    sheet.appendPara(centered);
    ParaStyle framed;
    framed.alignment = Alignment::Justify;
    framed.leftIndent = 20;
    framed.firstIndent = 10;
    framed.border.style = BorderStyle::Single;
    framed.border.offsets = {2, 2, 2, 2};
    framed.background.color = Color::fromRgb(0xC0C0C0);
    framed.tabs.push_back({40, TabAlign::Right, u"."});
    sheet.appendPara(framed);

    ListStyle bullets;
    bullets.styleName = u"Bullets";
    bullets.levels.push_back(ListLevel{});
    sheet.appendList(bullets);
    return sheet;
}

// A cell's content is a whole document of its own, here with one paragraph. Its style numbers
// refer to the same sheet as the outer document's.
inline std::unique_ptr<Document> cellWith(std::u16string_view text, int styleNo = kNormal) {
    auto cell = std::make_unique<Document>();
    cell->appendText(text, styleNo, kLeft, true);
    return cell;
}

// Takes over the content: the caller's pointer is null afterwards, so every cell needs a document
// of its own.
inline TableCell cell(std::unique_ptr<Document> content, int widthPx) {
    TableCell result;
    result.content = std::move(content);
    result.widthPx = widthPx;
    return result;
}

// Tests address the items by index, so their order is fixed: 0 heading, 1 to 3 the runs of the
// second paragraph, 4 the list marker, 5 its text, 6 the table, 7 the picture, 8 the rule, 9 and
// 10 the last paragraph. An item added in between shifts the positions that those tests use.
inline Document writerDocument() {
    Document document;
    document.appendText(u"Heading", kHeading, kCentered, true);
    // The fourth argument starts a new paragraph. The next two runs pass false and so continue
    // this one, with three text styles in a single paragraph.
    document.appendText(u"Xin ch\u00E0o ", kNormal, kLeft, true);
    document.linkTargets.push_back(u"http://example.com/a");
    // The last argument is the index into linkTargets, 0 for the address just added.
    document.appendText(u"trang ch\u1EE7", kLink, kLeft, false, 0);
    document.appendText(u" Vi\u1EC7t", kVietnamese, kLeft, false);

    // The marker is an item of its own and opens the paragraph, so the text after it passes false
    // to stay on the same line.
    document.appendMarker({0, 0, 1}, u"\u00B7", kNormal, kFramed, true);
    document.appendText(u"item\u00A0one", kNormal, kFramed, false);

    Table nested;
    nested.rows.push_back({});
    nested.rows[0].cells.push_back(cell(cellWith(u"inner"), 50));
    Table table;
    table.borderWidth = 1;
    table.rows.resize(2);
    table.rows[0].cells.push_back(cell(cellWith(u"a1"), 100));
    table.rows[0].cells.push_back(cell(cellWith(u"b1"), 100));
    table.rows[1].cells.push_back(cell(cellWith(u"a2"), 100));
    auto withNested = std::make_unique<Document>();
    withNested->appendText(u"b2", kNormal, kLeft, true);
    // Table items hold an index into the tables of their own document. The nested table is number
    // 0 of the cell's document, the outer one number 0 of the main document, and the two do not
    // clash.
    withNested->tables.push_back(std::move(nested));
    withNested->appendItem(ItemKind::Table, -1, kLeft, true, 0);
    table.rows[1].cells.push_back(cell(std::move(withNested), 100));
    // back() means the cell just pushed, the second one of the second row, so it alone has a
    // background, a border and padding that differs on every side.
    table.rows[1].cells.back().background = Color::fromRgb(0x00FF00);
    table.rows[1].cells.back().borders[kCellBottom] = {CellBorderKind::Dashed, 2};
    table.rows[1].cells.back().paddingPx = {1, 2, 3, 4};
    document.tables.push_back(std::move(table));
    document.appendItem(ItemKind::Table, -1, kLeft, true, 0);

    Picture picture;
    picture.format = PictureFormat::Png;
    picture.data = {  // a 2 x 1 PNG
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B, 0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0x00, 0x04, 0xFF, 0x01, 0x07, 0x00, 0x01, 0xFF,
        0xE2, 0x23, 0x9E, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
    };
    // The size shown is stored apart from the bitmap's own: 2 x 1 pixels appear as 16 x 8, eight
    // times as large in both directions.
    picture.widthPx = 16;
    picture.heightPx = 8;
    document.pictures.push_back(picture);
    document.appendItem(ItemKind::Picture, -1, kLeft, true, 0);

    document.appendItem(ItemKind::Break, -1, kLeft, true);

    document.checkpoints.push_back(u"bm1");
    // Braces and the backslash are control characters in RTF, and the tab is one that is easily
    // lost, so this text shows whether a writer escapes what it must.
    document.appendText(u"{braces} \\ tab\there", kNormal, kLeft, true);
    // The flag and the bookmark go to the last item, number 9, so both lines must run before the
    // symbol is appended.
    document.items.back().flags |= kPageBreakBefore;
    document.setCheckpoint(document.items.size() - 1, 0);
    // Symbol fonts are commonly addressed through the private-use range U+F000 to U+F0FF, so this
    // character has a meaning only together with the symbol style.
    document.appendText(u"\uF0B7", kSymbolText, kLeft, false);

    document.checkpoints.push_back(u"end");
    // Index 1 is the "end" bookmark. It belongs to the position after the last item, so it is
    // stored on the document and not on an item.
    document.trailingCheckpoint = 1;
    return document;
}

// The sheet's stand-in bitmap for pictures that cannot be shown: 3 x 2, no two pixels alike.
inline Bitmap standInBitmap() { return Bitmap{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x123456, 0xFFFFFF}}; }

// `picture` twice in the text and once in a table cell, the way a document shares a stand-in.
inline Document documentShowing(const Picture& picture) {
    Document document;
    document.appendText(u"a", kNormal, kLeft, true);
    document.pictures.push_back(picture);
    // Both items name picture 0, so the document holds the data once and shows it twice.
    document.appendItem(ItemKind::Picture, -1, kLeft, false, 0);
    document.appendItem(ItemKind::Picture, -1, kLeft, false, 0);
    auto inCell = cellWith(u"c");
    // Picture indexes count within one document, and the cell is a separate one, so it needs its
    // own copy of the picture before its item can refer to number 0.
    inCell->pictures.push_back(picture);
    inCell->appendItem(ItemKind::Picture, -1, kLeft, false, 0);
    Table table;
    table.rows.resize(1);
    table.rows[0].cells.push_back(cell(std::move(inCell), 100));
    document.tables.push_back(std::move(table));
    document.appendItem(ItemKind::Table, -1, kLeft, true, 0);
    return document;
}

}  // namespace jov::richtext::fixtures
