/*
 * Turns control words into changes of a group's character or paragraph format by way of a table
 * built at compile time. Hand-written rows and rows made from the vocabulary's mappings are joined
 * in one array, and a second array leads from a word to its row. A caller looks a word up and, if
 * there is a row, applies it with the word's parameter: the row's op settles a value or a flag,
 * then its field picks the member that receives it. Tab stops go a separate way, because a stop
 * takes up the alignment and leader that earlier rows left in the paragraph format.
 */
#include "richtext/rtf/rtf_format_words.h"

#include <algorithm>
#include <array>
#include <climits>

#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

namespace {

constexpr int kMaxFontSize = 3276;  // half-points: the largest \fs that RTF allows
// Keeps indents, spacing and tab positions within a million twips, so that sums of a few of them
// cannot overflow an int.
constexpr int32_t kTwipsLimit = 1000000;

using enum FormatField;
using enum FormatOp;

// Columns: word, field, op, bit, low, high, scale. Value rows use the range and scale; Fixed rows
// take their value from low, so \nosupersub with its low of 0 removes either script. Colour
// indexes are held at 0 or above, which makes a negative parameter automatic or none. \expnd4 is
// four quarter points: 4 * 5 = 20 twips, the same as \expndtw20.
constexpr FormatRow kOwnRows[] = {
    {Cw::kB, CharStyle, Toggle, kBold, 0, 0, 0},
    {Cw::kI, CharStyle, Toggle, kItalic, 0, 0, 0},
    {Cw::kUl, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUld, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUldb, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlw, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlth, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUldash, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUldashd, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUldashdd, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlwave, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlhwave, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlldash, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlthd, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlthdash, CharStyle, Toggle, kUnderline, 0, 0, 0},
    {Cw::kUlnone, CharStyle, Clear, kUnderline, 0, 0, 0},
    {Cw::kStrike, CharStyle, Toggle, kStrikeOut, 0, 0, 0},
    {Cw::kStriked, CharStyle, Toggle, kStrikeOut, 0, 0, 0},
    {Cw::kV, CharHidden, Toggle, 1, 0, 0, 0},
    {Cw::kSuper, CharScript, Fixed, 0, kSuperscript, 0, 0},
    {Cw::kSub, CharScript, Fixed, 0, kSubscript, 0, 0},
    {Cw::kNosupersub, CharScript, Fixed, 0, 0, 0, 0},
    {Cw::kFs, CharSize, Value, 0, 1, kMaxFontSize, 1},
    {Cw::kCf, CharColor, Value, 0, 0, INT_MAX, 1},
    {Cw::kCb, CharBack, Value, 0, 0, INT_MAX, 1},
    {Cw::kHighlight, CharBack, Value, 0, 0, INT_MAX, 1},
    {Cw::kChcbpat, CharBack, Value, 0, 0, INT_MAX, 1},
    {Cw::kExpnd, CharSpacing, Value, 0, -100000, 100000, 5},  // quarter points
    {Cw::kExpndtw, CharSpacing, Value, 0, -100000, 100000, 1},
    {Cw::kCharscalex, CharScale, Value, 0, 1, 1000, 1},
    {Cw::kFi, ParaFirstIndent, Value, 0, -kTwipsLimit, kTwipsLimit, 1},
    {Cw::kLi, ParaLeftIndent, Value, 0, -kTwipsLimit, kTwipsLimit, 1},
    {Cw::kLin, ParaLeftIndent, Value, 0, -kTwipsLimit, kTwipsLimit, 1},
    {Cw::kRi, ParaRightIndent, Value, 0, -kTwipsLimit, kTwipsLimit, 1},
    {Cw::kRin, ParaRightIndent, Value, 0, -kTwipsLimit, kTwipsLimit, 1},
    {Cw::kSb, ParaSpaceBefore, Value, 0, 0, kTwipsLimit, 1},
    {Cw::kSa, ParaSpaceAfter, Value, 0, 0, kTwipsLimit, 1},
    {Cw::kSl, ParaLineSpacing, Value, 0, -kTwipsLimit, kTwipsLimit, 1},
    {Cw::kKeep, ParaOptions, Toggle, kKeepLinesTogether, 0, 0, 0},
    {Cw::kKeepn, ParaOptions, Toggle, kKeepWithNext, 0, 0, 0},
    {Cw::kBrsp, ParaBorderSpace, Value, 0, 0, 14400, 1},
    {Cw::kCbpat, ParaBackground, Value, 0, 0, INT_MAX, 1},
    {Cw::kPagebb, ParaPageBreakBefore, Toggle, 1, 0, 0, 0},
};

// The rows of a mapping's words: each sets `field` to the value its word reads as, as a fixed value
// or (`op` Set) as the bits it adds.
template <typename Value, size_t N>
constexpr void appendMappingRows(FormatRow*& out, const WordRow<Value> (&words)[N], FormatField field,
                                 FormatOp op = Fixed) {
    // `out` is a reference, so each call leaves it where the rows of the next table begin.
    for (const WordRow<Value>& word : words)
        *out++ = op == Set ? FormatRow{word.word, field, Set, uint8_t(word.value), 0, 0, 0}
                           : FormatRow{word.word, field, Fixed, 0, int32_t(word.value), 0, 0};
}

// Has to add up all the tables copied below: with one left out, the writes would run past the
// array, which ends constant evaluation and so the build.
constexpr size_t kRowCount = std::size(kOwnRows) + std::size(kAlignmentWords) + std::size(kTabAlignWords) +
                             std::size(kTabLeaderWords) + std::size(kParaBorderSides);
constexpr std::array<FormatRow, kRowCount> kFormatRows = [] {
    std::array<FormatRow, kRowCount> rows{};
    FormatRow* out = rows.data();
    for (const FormatRow& row : kOwnRows) *out++ = row;
    appendMappingRows(out, kAlignmentWords, ParaAlignment);
    appendMappingRows(out, kTabAlignWords, ParaTabAlign);
    appendMappingRows(out, kTabLeaderWords, ParaTabLeader);
    appendMappingRows(out, kParaBorderSides, ParaBorderSides, Set);
    return rows;
}();

// Rows by word, for a lookup as cheap as a switch; a word's first row, as the mappings read.
constexpr size_t kWordCount = size_t(Cw::kZwnj) + 1;
constexpr std::array<int16_t, kWordCount> kRowOfWord = [] {
    std::array<int16_t, kWordCount> rows{};
    rows.fill(-1);
    // Runs from the last row to the first, so that for a word with several rows the lowest index
    // is written last and stays. The own rows come first and thus win over the mappings; a word
    // without a row keeps -1.
    for (size_t i = kRowCount; i-- > 0;) rows[size_t(kFormatRows[i].word)] = int16_t(i);
    return rows;
}();

void setBit(uint8_t& field, uint8_t bit, bool on) { field = on ? uint8_t(field | bit) : uint8_t(field & ~bit); }

}  // namespace

const FormatRow* findFormatRow(Cw word) {
    // Holds for words up to Cw::kZwnj, whose value sizes the table.
    const int16_t row = kRowOfWord[size_t(word)];
    return row < 0 ? nullptr : &kFormatRows[size_t(row)];
}

void applyFormatRow(const FormatRow& row, GroupState& state, int param, bool on) {
    int value = 0;
    // Set and Clear overrule `on`, while Toggle leaves it as passed. A Value is clamped before it
    // is scaled: \fs0 becomes clamp(0, 1, 3276) * 1 = 1.
    switch (row.op) {
    case Toggle: break;
    case Set: on = true; break;
    case Clear: on = false; break;
    case Value: value = std::clamp(param, row.low, row.high) * row.scale; break;
    case Fixed: value = row.low; break;
    }
    // Relies on the order of FormatField: the character fields come first and CharScale is the
    // last of them. A character field added after it would land in the paragraph switch. Only the
    // format concerned is opened for change, so the style resolved for the other one stays cached.
    if (row.field <= CharScale) {
        CharFormat& chr = state.changeChar();
        switch (row.field) {
        case CharStyle: setBit(chr.style, row.bit, on); break;
        case CharHidden: chr.hidden = on; break;
        case CharVShift: chr.vShift = value; break;
        case CharScript: chr.script = uint8_t(value); break;
        case CharSize: chr.sizeDouble = value; break;
        case CharColor: chr.color = value; break;
        case CharBack: chr.back = value; break;
        case CharSpacing: chr.charSpacingTwips = value; break;
        // Stands for CharScale; a new character field without a case of its own would be written
        // here.
        default: chr.charScale = value; break;
        }
        return;
    }
    ParaFormat& para = state.changePara();
    switch (row.field) {
    case ParaFirstIndent: para.firstIndent = value; break;
    case ParaLeftIndent: para.leftIndent = value; break;
    case ParaRightIndent: para.rightIndent = value; break;
    case ParaSpaceBefore: para.spaceBefore = value; break;
    case ParaSpaceAfter: para.spaceAfter = value; break;
    case ParaLineSpacing: para.lineSpacing = value; break;
    case ParaOptions: setBit(para.options, row.bit, on); break;
    case ParaBorderSpace: para.border.spaceTwips = value; break;
    case ParaBackground: para.background = value; break;
    case ParaPageBreakBefore: para.pageBreakBefore = on; break;
    case ParaAlignment: para.alignment = Alignment(value); break;
    case ParaTabAlign: para.nextTabAlign = TabAlign(value); break;
    case ParaTabLeader: para.nextTabLeader = char16_t(value); break;
    // Stands for ParaBorderSides. Each row adds its side and keeps those already set: left (1) and
    // then top (2) give 3.
    default: setBit(para.border.sides, row.bit, on); break;
    }
}

// Changes `para` directly, so forgetting the paragraph style resolved for it is left to the
// caller, who does so by getting it from changePara().
void addTabStop(ParaFormat& para, int positionTwips) {
    TabStop tab;
    tab.position = std::clamp(positionTwips, 0, kTwipsLimit);
    tab.align = para.nextTabAlign;
    if (para.nextTabLeader) tab.leader = std::u16string(1, para.nextTabLeader);
    // A paragraph restates the tabs its style gave it (Word writes them again): one at a place
    // already taken replaces the one there.
    const auto same = std::find_if(para.tabs.begin(), para.tabs.end(),
                                   [&](const TabStop& other) { return other.position == tab.position; });
    // Replacing does not lengthen the list, so it still works with 64 stops; a stop at a new place
    // is then dropped.
    if (same != para.tabs.end()) *same = std::move(tab);
    else if (para.tabs.size() < 64) para.tabs.push_back(std::move(tab));
    // Alignment and leader hold for one stop, and are used up even if that stop was dropped.
    para.nextTabAlign = TabAlign::Left;
    para.nextTabLeader = 0;
}

}  // namespace jov::richtext::rtf
