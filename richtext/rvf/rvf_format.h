// The clipboard's "RichView Format": our own binary encoding of a part of a document with the
// styles it uses. Shared by its writer and reader.
//
// Block: a 4-byte little-endian length, then that many bytes:
//   "JRVF", version byte, text styles, paragraph styles, list styles, document.
// Numbers are LEB128 varints (signed ones zigzag-encoded); strings are a varint count of UTF-16
// units followed by the units, little-endian; byte strings a varint count and the bytes. Style
// numbers in the document index the block's own style lists, not a sheet: the reader maps them
// onto its sheet. Each list is a varint count and its entries. Cells and notes nest no deeper than
// kMaxNesting: the writer leaves deeper content out, the reader refuses it.
//
// The fields of each record are listed once, below, as a walk that the writer's encoder and the
// reader's decoder both take (and a counter of the smallest record size, which bounds counts):
// a field added there is written and read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "richtext/document/document.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext::rvf {

constexpr std::string_view kMagic = "JRVF";
constexpr uint8_t kVersion = 1;

// What a walk asks of its coder, one call a field (the record is const when writing):
//   text(std::u16string)              a string
//   number(int or int64_t)            a signed varint
//   byte(uint8_t), flag(bool)         one byte
//   choice(Enum, Enum last)           one byte, at most `last`
//   color(Color)                      a kind byte, then an RGB varint or a system colour byte
//   sides(Sides)                      four signed varints: left, top, right, bottom
//   visibleSides(VisibleSides)        one byte of bits: left, top, right, bottom
//   sheetNumber(int)                  a number of the writer's sheet: written, and read as -1
//   list(std::vector<T>, walk)        a varint count and each entry by `walk`

inline constexpr auto textStyleFields = [](auto& io, auto& style) {
    io.text(style.styleName);
    io.text(style.fontName);
    io.number(style.sizeDouble);
    io.byte(style.style);
    io.byte(style.styleEx);
    io.color(style.color);
    io.color(style.backColor);
    io.color(style.hoverColor);
    io.color(style.hoverBackColor);
    io.number(style.charset);
    io.number(style.charScale);
    io.number(style.charSpacing);
    io.number(style.vShift);
    io.flag(style.jump);
    io.number(style.jumpCursor);
    io.sheetNumber(style.nextStyleNo);
    io.byte(style.protection);
    io.flag(style.unicode);
};

inline constexpr auto tabStopFields = [](auto& io, auto& tab) {
    io.number(tab.position);
    io.choice(tab.align, TabAlign::Center);
    io.text(tab.leader);
};

inline constexpr auto paraStyleFields = [](auto& io, auto& style) {
    io.text(style.styleName);
    io.choice(style.alignment, Alignment::Justify);
    io.number(style.firstIndent);
    io.number(style.leftIndent);
    io.number(style.rightIndent);
    io.number(style.spaceBefore);
    io.number(style.spaceAfter);
    io.choice(style.lineSpacingType, LineSpacingType::Exactly);
    io.number(style.lineSpacing);
    io.choice(style.border.style, BorderStyle::DoubleThick);
    io.color(style.border.color);
    io.number(style.border.width);
    io.number(style.border.internalWidth);
    io.sides(style.border.offsets);
    io.visibleSides(style.border.visibleSides);
    io.color(style.background.color);
    io.sides(style.background.offsets);
    io.list(style.tabs, tabStopFields);
    io.byte(style.options);
    io.sheetNumber(style.nextParaNo);
};

inline constexpr auto listLevelFields = [](auto& io, auto& level) {
    io.choice(level.type, ListType::UpperRoman);
    io.text(level.formatString);
    io.text(level.fontName);
    io.number(level.fontSizeDouble);
    io.byte(level.fontStyle);
    io.number(level.fontCharset);
    io.color(level.fontColor);
    io.number(level.leftIndent);
    io.number(level.firstIndent);
    io.number(level.markerIndent);
    io.choice(level.markerAlignment, Alignment::Justify);
    io.number(level.startFrom);
    io.byte(level.options);
};

inline constexpr auto listStyleFields = [](auto& io, auto& style) {
    io.text(style.styleName);
    io.number(style.lstId);
    io.list(style.levels, listLevelFields);
};

// A table's own fields; its rows follow as a list.
inline constexpr auto tableFields = [](auto& io, auto& table) {
    io.number(table.cellPadding);
    io.number(table.cellSpacing);
    io.number(table.borderWidth);
    io.color(table.borderColor);
};

// A row's own fields; its cells follow as a list.
inline constexpr auto rowFields = [](auto& io, auto& row) {
    io.number(row.heightPx);
    io.number(row.leftPx);
};

// A cell's own fields; its content follows: a byte 1 and a document, or 0.
inline constexpr auto cellFields = [](auto& io, auto& cell) {
    io.number(cell.widthPx);
    io.number(cell.colSpan);
    io.number(cell.rowSpan);
    io.color(cell.background);
    for (auto& border : cell.borders) {
        io.choice(border.kind, CellBorderKind::Hairline);
        io.byte(border.width);
        io.color(border.color);
    }
    for (auto& padding : cell.paddingPx) io.number(padding);
};

// Counts the fewest bytes a record can take: one a field, four for sides, one for a list's count.
class MinimumSize {
public:
    size_t bytes = 0;

    void text(const auto&) { ++bytes; }
    void number(const auto&) { ++bytes; }
    void byte(const auto&) { ++bytes; }
    void flag(const auto&) { ++bytes; }
    void choice(const auto&, auto) { ++bytes; }
    void color(const auto&) { ++bytes; }
    void sides(const auto&) { bytes += 4; }
    void visibleSides(const auto&) { ++bytes; }
    void sheetNumber(const auto&) { ++bytes; }
    void list(const auto&, const auto&) { ++bytes; }
};

template <typename Record, typename Walk>
size_t minimumSize(const Walk& walk) {
    MinimumSize counter;
    const Record probe{};
    walk(counter, probe);
    return counter.bytes;
}

}  // namespace jov::richtext::rvf
