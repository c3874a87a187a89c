// The words RTF and the style sheet share, each mapping written once as a table of rows that both
// directions read: the reader turns a word into a style value, the writer a style value into the
// word that reads back as it (or as the nearest kind RTF has). The unit conversions both make are
// here too.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "richtext/document/document.h"
#include "richtext/rtf/rtf_control_words.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext::rtf {

// ---- Units ------------------------------------------------------------------------------------

// 1440 twips are an inch, 96 pixels at 96 dpi.
constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded half away from zero and kept within what layout handles.
constexpr int twipsToPx(int64_t twips) {
    constexpr int half = kTwipsPerPixel / 2;
    int64_t px = twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
    return int(std::clamp<int64_t>(px, -100000, 100000));
}

// \sl under \slmult1 counts in 240ths of a single line, whatever the font.
constexpr int kSingleLineSpacing = 240;
constexpr int lineSpacingPercent(int sl) { return int(int64_t(sl) * 100 / kSingleLineSpacing); }
constexpr int64_t lineSpacingSl(int percent) { return kSingleLineSpacing * int64_t(percent) / 100; }

// \up and \dn raise text by half points; a text style by a percentage of its font's height.
constexpr int raisePercent(int64_t halfPoints, int sizeDouble) {
    return int(halfPoints * 100 / std::max(1, sizeDouble));
}
constexpr int raiseHalfPoints(int percent, int sizeDouble) { return (sizeDouble * std::abs(percent) + 50) / 100; }

// ---- Mappings ---------------------------------------------------------------------------------

// A row of a mapping between words and style values. Reading takes a word's first row, writing a
// value's first row with text. A row without text is only read (its value is written as another
// word); a row whose word an earlier row has is only written: the nearest kind RTF has for a value
// it has no word of.
template <typename Value>
struct WordRow {
    Cw word;
    Value value;
    const char* text;  // the word as written, with its backslash and any parameter; null: only read
};

// A row of a mapping between a word's parameter (\levelnfc23) and a style value: a code's first row
// is read, a value's first row written.
template <typename Value>
struct CodeRow {
    int16_t code;
    Value value;
};

template <typename Value>
constexpr Cw keyOf(const WordRow<Value>& row) { return row.word; }
template <typename Value>
constexpr int keyOf(const CodeRow<Value>& row) { return row.code; }
template <typename Value>
constexpr bool written(const WordRow<Value>& row) { return row.text != nullptr; }
template <typename Value>
constexpr bool written(const CodeRow<Value>&) { return true; }

// The row that reading `key` takes, or null for a key the mapping does not have.
template <typename Row, size_t N, typename Key>
constexpr const Row* readRow(const Row (&rows)[N], Key key) {
    for (const Row& row : rows)
        if (keyOf(row) == key) return &row;
    return nullptr;
}

// The row that writes `value` (compared as `project` gives a row's value), or null when RTF has no
// word for it.
template <typename Row, size_t N, typename Value, typename Project = std::identity>
constexpr const Row* writtenRow(const Row (&rows)[N], const Value& value, Project project = {}) {
    for (const Row& row : rows)
        if (written(row) && std::invoke(project, row.value) == value) return &row;
    return nullptr;
}

// The word that writes `value`, or nothing.
template <typename Value, size_t N, typename Key, typename Project = std::identity>
constexpr std::string_view wordOf(const WordRow<Value> (&rows)[N], const Key& value, Project project = {}) {
    const WordRow<Value>* row = writtenRow(rows, value, project);
    return row ? std::string_view(row->text) : std::string_view();
}

// Paragraph alignment: \ql \qr \qc \qj (\qd, distributed, reads as justified).
inline constexpr WordRow<Alignment> kAlignmentWords[] = {
    {Cw::kQl, Alignment::Left, "\\ql"},       {Cw::kQr, Alignment::Right, "\\qr"},
    {Cw::kQc, Alignment::Center, "\\qc"},     {Cw::kQj, Alignment::Justify, "\\qj"},
    {Cw::kQd, Alignment::Justify, {}},
};

// A tab stop's alignment (left without a word) and leader, for the next \tx.
inline constexpr WordRow<TabAlign> kTabAlignWords[] = {
    {Cw::kTqr, TabAlign::Right, "\\tqr"},
    {Cw::kTqc, TabAlign::Center, "\\tqc"},
    {Cw::kTqdec, TabAlign::Right, {}},
};
inline constexpr WordRow<char16_t> kTabLeaderWords[] = {
    {Cw::kTldot, u'.', "\\tldot"}, {Cw::kTlmdot, u'.', {}},  {Cw::kTlhyph, u'-', "\\tlhyph"},
    {Cw::kTlul, u'_', "\\tlul"},   {Cw::kTlth, u'_', {}},    {Cw::kTleq, u'=', {}},
};

// Border sides as bits by CellSide, as a paragraph's border keeps them.
constexpr uint8_t sideBit(int side) { return uint8_t(1u << side); }
constexpr uint8_t kAllSides = 0xF;  // the bits of the four sides

// A paragraph's border sides: each word adds its side (\box all four) and aims the border words
// that follow (\brdrs \brdrw ...) at the paragraph.
inline constexpr WordRow<uint8_t> kParaBorderSides[] = {
    {Cw::kBrdrt, sideBit(kCellTop), "\\brdrt"},     {Cw::kBrdrl, sideBit(kCellLeft), "\\brdrl"},
    {Cw::kBrdrb, sideBit(kCellBottom), "\\brdrb"},  {Cw::kBrdrr, sideBit(kCellRight), "\\brdrr"},
    {Cw::kBox, kAllSides, {}},
};

constexpr int kRowInsideH = 4, kRowInsideV = 5;  // a row's borders between cells, after the CellSides

// A table cell's border sides and a row's (the row's also those between its cells), by CellSide.
inline constexpr WordRow<uint8_t> kCellBorderSides[] = {
    {Cw::kClbrdrl, kCellLeft, "\\clbrdrl"},    {Cw::kClbrdrt, kCellTop, "\\clbrdrt"},
    {Cw::kClbrdrr, kCellRight, "\\clbrdrr"},   {Cw::kClbrdrb, kCellBottom, "\\clbrdrb"},
};
inline constexpr WordRow<uint8_t> kRowBorderSides[] = {
    {Cw::kTrbrdrl, kCellLeft, "\\trbrdrl"},     {Cw::kTrbrdrt, kCellTop, "\\trbrdrt"},
    {Cw::kTrbrdrr, kCellRight, "\\trbrdrr"},    {Cw::kTrbrdrb, kCellBottom, "\\trbrdrb"},
    {Cw::kTrbrdrh, uint8_t(kRowInsideH), {}},   {Cw::kTrbrdrv, uint8_t(kRowInsideV), {}},
};

// Padding words: the side, and whether the word gives the unit of the side's amount (\clpadfl3:
// twips) or the amount, of a cell or of the row (\trpadd: the cells' where they give none). Word
// writes a cell's top padding as \clpadl and its left as \clpadt (their units likewise), and reads
// them so; the row's words mean what they say.
struct PaddingWord {
    uint8_t side : 2 = kCellLeft;
    bool unit : 1 = false;
    bool row : 1 = false;
    friend bool operator==(const PaddingWord&, const PaddingWord&) = default;
};
constexpr int kPaddingUnitTwips = 3;  // a unit word's parameter for twips (0: no padding)
inline constexpr WordRow<PaddingWord> kPaddingWords[] = {
    {Cw::kClpadt, {kCellLeft}, "\\clpadt"},             {Cw::kClpadl, {kCellTop}, "\\clpadl"},
    {Cw::kClpadr, {kCellRight}, "\\clpadr"},            {Cw::kClpadb, {kCellBottom}, "\\clpadb"},
    {Cw::kClpadft, {kCellLeft, true}, "\\clpadft"},     {Cw::kClpadfl, {kCellTop, true}, "\\clpadfl"},
    {Cw::kClpadfr, {kCellRight, true}, "\\clpadfr"},    {Cw::kClpadfb, {kCellBottom, true}, "\\clpadfb"},
    {Cw::kTrpaddl, {kCellLeft, false, true}, {}},       {Cw::kTrpaddt, {kCellTop, false, true}, {}},
    {Cw::kTrpaddr, {kCellRight, false, true}, {}},      {Cw::kTrpaddb, {kCellBottom, false, true}, {}},
    {Cw::kTrpaddfl, {kCellLeft, true, true}, {}},       {Cw::kTrpaddft, {kCellTop, true, true}, {}},
    {Cw::kTrpaddfr, {kCellRight, true, true}, {}},      {Cw::kTrpaddfb, {kCellBottom, true, true}, {}},
};

// A paragraph's border kinds: \brdrs \brdrdb ... (dotted, dashed and hairline read as single).
inline constexpr WordRow<BorderStyle> kBorderWords[] = {
    {Cw::kBrdrs, BorderStyle::Single, "\\brdrs"},
    {Cw::kBrdrdb, BorderStyle::Double, "\\brdrdb"},
    {Cw::kBrdrth, BorderStyle::ThickInside, "\\brdrth"},
    {Cw::kBrdrtriple, BorderStyle::Triple, "\\brdrtriple"},
    {Cw::kBrdrnone, BorderStyle::None, "\\brdrnone"},
    {Cw::kBrdrsh, BorderStyle::Single, {}},
    {Cw::kBrdrdot, BorderStyle::Single, {}},
    {Cw::kBrdrdash, BorderStyle::Single, {}},
    {Cw::kBrdrhair, BorderStyle::Single, {}},
    {Cw::kBrdrth, BorderStyle::ThickOutside, "\\brdrth"},
    {Cw::kBrdrdb, BorderStyle::DoubleThick, "\\brdrdb"},
};

// A table cell's border kinds, from the same words (\brdrdot is dotted here).
inline constexpr WordRow<CellBorderKind> kCellBorderWords[] = {
    {Cw::kBrdrs, CellBorderKind::Single, "\\brdrs"},       {Cw::kBrdrdb, CellBorderKind::Double, "\\brdrdb"},
    {Cw::kBrdrdot, CellBorderKind::Dotted, "\\brdrdot"},   {Cw::kBrdrdash, CellBorderKind::Dashed, "\\brdrdash"},
    {Cw::kBrdrth, CellBorderKind::Thick, "\\brdrth"},      {Cw::kBrdrhair, CellBorderKind::Hairline, "\\brdrhair"},
    {Cw::kBrdrnone, CellBorderKind::None, "\\brdrnone"},   {Cw::kBrdrsh, CellBorderKind::Single, {}},
    {Cw::kBrdrtriple, CellBorderKind::Double, {}},
};

// Picture kinds: \pngblip \jpegblip ...; the writer looks a kind up by its format alone.
struct PictureKind {
    PictureFormat format = PictureFormat::Invalid;
    bool known : 1 = false;  // the reader checks data of this kind
    bool dib : 1 = false;    // a device-independent bitmap without its file header
    bool ddb : 1 = false;    // a device-dependent bitmap
    friend bool operator==(const PictureKind&, const PictureKind&) = default;
};
inline constexpr WordRow<PictureKind> kPictureWords[] = {
    {Cw::kPngblip, {PictureFormat::Png, true}, "\\pngblip"},
    {Cw::kJpegblip, {PictureFormat::Jpeg, true}, "\\jpegblip"},
    {Cw::kEmfblip, {PictureFormat::Emf, true}, "\\emfblip"},
    {Cw::kWmetafile, {PictureFormat::Wmf, true}, "\\wmetafile8"},
    {Cw::kDibitmap, {PictureFormat::Bmp, true, true}, "\\dibitmap0"},
    {Cw::kWbitmap, {PictureFormat::Bmp, true, false, true}, {}},
    {Cw::kMacpict, {}, {}},
    {Cw::kPmmetafile, {}, {}},
    {Cw::kDibitmap, {}, "\\dibitmap0"},  // the stand-in of a picture that does not decode is a bitmap
};
std::string_view pictureWord(PictureFormat format);  // with its backslash and parameter

// List numbering formats (\levelnfc): Word's codes; unknown codes read as decimal.
inline constexpr CodeRow<ListType> kNumberFormats[] = {
    {0, ListType::Decimal},     {1, ListType::UpperRoman}, {2, ListType::LowerRoman}, {3, ListType::UpperAlpha},
    {4, ListType::LowerAlpha},  {23, ListType::Bullet},    {255, ListType::Bullet},
    {23, ListType::Picture},    {23, ListType::ImageList},
};
ListType listTypeFromNumberFormat(int code);
int numberFormatCode(ListType type);

// A list level's marker alignment (\leveljc); unknown codes read as left.
inline constexpr CodeRow<Alignment> kMarkerAlignments[] = {
    {0, Alignment::Left}, {1, Alignment::Center}, {2, Alignment::Right}, {0, Alignment::Justify},
};
Alignment markerAlignmentFromCode(int code);
int markerAlignmentCode(Alignment alignment);

// Every mapping above with its name and the projection its writer compares values by, for checks
// that walk them all.
template <typename Visit>
constexpr void visitMappings(Visit&& visit) {
    visit("alignment", kAlignmentWords, std::identity{});
    visit("tab alignment", kTabAlignWords, std::identity{});
    visit("tab leader", kTabLeaderWords, std::identity{});
    visit("paragraph border side", kParaBorderSides, std::identity{});
    visit("cell border side", kCellBorderSides, std::identity{});
    visit("row border side", kRowBorderSides, std::identity{});
    visit("padding", kPaddingWords, std::identity{});
    visit("border kind", kBorderWords, std::identity{});
    visit("cell border kind", kCellBorderWords, std::identity{});
    visit("picture kind", kPictureWords, &PictureKind::format);
    visit("number format", kNumberFormats, std::identity{});
    visit("marker alignment", kMarkerAlignments, std::identity{});
}

}  // namespace jov::richtext::rtf
