// A table row's definition as RTF gives it ahead of the row's text: \trowd starts one, the cell
// words describe the cell that the next \cellx ends, the row words the whole row; each table level
// has one (a nested row's is read in \nesttableprops). The border words (\brdrs \brdrw \brdrcf)
// describe the side named last: a cell's, the row's or the paragraph's. The document builder reads
// the definitions when it finishes a row.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "richtext/document/document.h"
#include "richtext/rtf/rtf_control_words.h"
#include "richtext/rtf/rtf_group_state.h"

namespace jov::richtext::rtf {

constexpr int kMaxTableDepth = kMaxNesting;  // \itap: a level-n cell holds a document n deep
constexpr size_t kMaxCellsPerRow = 256;      // more cells than Word allows; extra content joins the last

// A border side as a row definition gives it (\clbrdrt\brdrs\brdrw10\brdrcf1).
struct BorderDef {
    bool given = false;  // named by a \clbrdr or \trbrdr word: a cell's overrides its row's
    CellBorderKind kind = CellBorderKind::None;
    int widthTwips = 0;
    int color = 0;
};

// Padding on each side (by CellSide), in twips, with its unit word's value (\clpadfl: 3 twips,
// 0 none); -1 where not written.
struct PaddingDef {
    std::array<int, 4> twips{-1, -1, -1, -1};
    std::array<int, 4> unit{-1, -1, -1, -1};
    int at(int side) const { return unit[size_t(side)] == 0 ? -1 : twips[size_t(side)]; }
};

struct CellDef {
    int rightTwips = 0;
    std::array<BorderDef, 4> borders;  // by CellSide
    PaddingDef padding;
    int background = 0;
    bool mergeUp = false;
};

// A row's definition (\trowd ... \cellx), one per table level.
struct RowDef {
    std::vector<CellDef> cells;
    CellDef pending;
    int leftTwips = 0;
    int heightTwips = 0;
    std::array<BorderDef, 6> borders;  // by CellSide, then kRowInsideH and kRowInsideV
    PaddingDef padding;                // \trpadd: the cells' where they give none
    int gapTwips = -1;                 // \trgaph: left and right padding where neither gives one
};

class RowDefinitions {
public:
    // The definition of the rows at table level `level` (1: the body's tables).
    const RowDef& at(int level) const { return rows_[size_t(level)]; }

    // Takes a word of a row's definition (\trowd \trleft \trrh \trgaph \cellx, cell and row border
    // sides, padding, shading, merging) or a border word (\brdrs ... \brdrw \brdrcf); false for any
    // other word. The group's table depth picks the definition, and its paragraph takes the border
    // words after a paragraph's border side.
    bool applyWord(Cw word, int param, GroupState& state);
    // A paragraph's border side was named (\brdrt ... \box): the border words describe its border.
    void aimBordersAtParagraph() { target_ = Target::Paragraph; }

private:
    enum class Target : uint8_t { None, Paragraph, Cell, Row };  // what the border words describe

    RowDef& rowDef(const GroupState& state);
    BorderDef& tableBorder(RowDef& def);  // the side named last, of the row or its pending cell
    void startTableBorder(RowDef& def, Target target, size_t side);

    std::array<RowDef, kMaxTableDepth + 1> rows_;
    Target target_ = Target::None;
    size_t tableBorderSide_ = 0;  // CellSide, or kRowInsideH/V for a row
};

}  // namespace jov::richtext::rtf
