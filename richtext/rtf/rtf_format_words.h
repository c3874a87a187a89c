// The control words that set one field of a group's format, as data: which field, the range the
// parameter is kept in, and for a flag the bit it sets. Toggles (\b, \b0) set or clear the bit;
// values take the clamped parameter times a scale; words of a fixed value (\super, \qc, \tqr)
// set it, those of the vocabulary's mappings as their tables say. Applying a row forgets the style
// resolved for the format it changed, so that is done in one place.
#pragma once
#include <cstdint>

#include "richtext/rtf/rtf_control_words.h"
#include "richtext/rtf/rtf_group_state.h"

namespace jov::richtext::rtf {

enum class FormatField : uint8_t {
    CharStyle, CharHidden, CharVShift, CharScript, CharSize, CharColor, CharBack, CharSpacing, CharScale,
    ParaFirstIndent, ParaLeftIndent, ParaRightIndent, ParaSpaceBefore, ParaSpaceAfter, ParaLineSpacing,
    ParaOptions, ParaBorderSpace, ParaBackground, ParaPageBreakBefore, ParaAlignment, ParaTabAlign, ParaTabLeader,
    ParaBorderSides,  // also aims the border words that follow at the paragraph (RowDefinitions)
};

enum class FormatOp : uint8_t {
    Toggle,  // the bit, on unless the parameter is 0
    Set,     // the bit on, whatever the parameter
    Clear,   // the bit off
    Value,   // the parameter, clamped to [low, high], times scale
    Fixed,   // the value `low`
};

struct FormatRow {
    Cw word;
    FormatField field;
    FormatOp op;
    uint8_t bit;  // Toggle, Set, Clear
    int32_t low, high, scale;
};

// The row of `word`, or null for a word that is no single-field format word.
const FormatRow* findFormatRow(Cw word);

// Applies `row` to `state` with the word's parameter (`on` for toggles) and forgets the style that
// the changed format had resolved to.
void applyFormatRow(const FormatRow& row, GroupState& state, int param, bool on);

// \tx and \tb: a tab stop at `positionTwips` with the alignment and leader the words before it gave.
void addTabStop(ParaFormat& para, int positionTwips);

}  // namespace jov::richtext::rtf
