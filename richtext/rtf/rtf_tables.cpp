/*
 * Builds row definitions one control word at a time. Cell words collect in the pending cell of the
 * definition that the group's table level picks, and \cellx appends that cell, so a cell's words
 * must precede its \cellx. Border words name no side themselves: the last side word leaves its aim
 * in members that persist between calls and are shared by the levels.
 */
#include "richtext/rtf/rtf_tables.h"

#include <algorithm>

#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

namespace {
constexpr int kTwipsLimit = 1000000;
}  // namespace

RowDef& RowDefinitions::rowDef(const GroupState& state) {
    // Inside \nesttableprops a depth still at 0 or 1 gives level 2, so a nested row cannot
    // overwrite the body's definition; outside it, even depth 3 gives 1. Depths past the maximum
    // share the deepest slot.
    const int level = state.inNestTableProps ? std::max(2, state.para().tableDepth) : 1;
    return rows_[size_t(std::clamp(level, 1, kMaxTableDepth))];
}

BorderDef& RowDefinitions::tableBorder(RowDef& def) {
    // Sides 4 and 5 exist only in the row's array of six; a cell's has four, and kCellBorderSides
    // yields no higher side.
    return target_ == Target::Cell ? def.pending.borders[tableBorderSide_] : def.borders[tableBorderSide_];
}

void RowDefinitions::startTableBorder(RowDef& def, Target target, size_t side) {
    target_ = target;
    tableBorderSide_ = side;
    // Must follow the two assignments, which tableBorder reads. A side named again starts afresh,
    // and one with no kind word after it counts as given with kind None.
    tableBorder(def) = BorderDef{true};
}

bool RowDefinitions::applyWord(Cw word, int param, GroupState& state) {
    RowDef& def = rowDef(state);
    const bool tableSide = target_ == Target::Cell || target_ == Target::Row;
    switch (word) {
    case Cw::kTrowd:
        def = RowDef{};
        target_ = Target::None;
        return true;
    case Cw::kTrleft: def.leftTwips = std::clamp(param, -kTwipsLimit, kTwipsLimit); return true;
    case Cw::kTrrh: def.heightTwips = std::clamp(param, -kTwipsLimit, kTwipsLimit); return true;
    case Cw::kTrgaph: def.gapTwips = std::clamp(param, 0, kTwipsLimit); return true;
    case Cw::kCellx:
        if (def.cells.size() < kMaxCellsPerRow) {
            def.pending.rightTwips = std::clamp(param, -kTwipsLimit, kTwipsLimit);
            def.cells.push_back(def.pending);
        }
        // Reset even when a full row drops the cell, so that its borders and padding do not leak
        // into the next one.
        def.pending = CellDef{};
        target_ = Target::None;
        return true;
    case Cw::kClcbpat: def.pending.background = std::max(0, param); return true;
    case Cw::kClvmrg: def.pending.mergeUp = true; return true;
    case Cw::kClvmgf: case Cw::kClmgf: case Cw::kClmrg:
        return true;  // a merge's first cell, and cells merged across, read as cells of their own

    case Cw::kClbrdrl: case Cw::kClbrdrt: case Cw::kClbrdrr: case Cw::kClbrdrb:
        // Dereferenced unchecked: each case label here needs a row in the table, or readRow
        // returns null.
        startTableBorder(def, Target::Cell, readRow(kCellBorderSides, word)->value);
        return true;
    case Cw::kTrbrdrl: case Cw::kTrbrdrt: case Cw::kTrbrdrr: case Cw::kTrbrdrb: case Cw::kTrbrdrh: case Cw::kTrbrdrv:
        startTableBorder(def, Target::Row, readRow(kRowBorderSides, word)->value);
        return true;
    // Padding: the cell's, the row's (\trpadd) where the cell gives none, each with a unit word.
    case Cw::kClpadl: case Cw::kClpadt: case Cw::kClpadr: case Cw::kClpadb: case Cw::kClpadfl: case Cw::kClpadft:
    case Cw::kClpadfr: case Cw::kClpadfb: case Cw::kTrpaddl: case Cw::kTrpaddt: case Cw::kTrpaddr: case Cw::kTrpaddb:
    case Cw::kTrpaddfl: case Cw::kTrpaddft: case Cw::kTrpaddfr: case Cw::kTrpaddfb: {
        // \clpadl100 puts 100 twips on the pending cell's top, since the table swaps top and left
        // for cells.
        const PaddingWord padding = readRow(kPaddingWords, word)->value;
        PaddingDef& sides = padding.row ? def.padding : def.pending.padding;
        if (padding.unit) sides.unit[padding.side] = param;
        else sides.twips[padding.side] = std::clamp(param, 0, kTwipsLimit);
        return true;
    }

    // The border words, for the side named last.
    case Cw::kBrdrs: case Cw::kBrdrsh: case Cw::kBrdrdot: case Cw::kBrdrdash: case Cw::kBrdrhair: case Cw::kBrdrdb:
    case Cw::kBrdrth: case Cw::kBrdrtriple: case Cw::kBrdrnone:
        if (tableSide) {
            // The two tables differ: \brdrdot is Dotted for a cell but Single for a paragraph.
            tableBorder(def).kind = readRow(kCellBorderWords, word)->value;
        } else if (target_ == Target::Paragraph) {
            ParaBorderFormat& border = state.changePara().border;
            border.style = readRow(kBorderWords, word)->value;
            // A paragraph has one style for its whole border, so \brdrnone clears all its sides.
            if (border.style == BorderStyle::None) border.sides = 0;
        }
        return true;
    case Cw::kBrdrw: {
        const int twips = std::clamp(param, 0, 1440);
        if (tableSide) tableBorder(def).widthTwips = twips;
        else if (target_ == Target::Paragraph) state.changePara().border.widthTwips = twips;
        return true;
    }
    case Cw::kBrdrcf:
        if (tableSide) tableBorder(def).color = std::max(0, param);
        else state.changePara().border.color = std::max(0, param);  // a paragraph's, even before its sides
        return true;
    default:
        return false;
    }
}

}  // namespace jov::richtext::rtf
