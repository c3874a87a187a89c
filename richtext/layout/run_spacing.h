// The spacing a text run gets on top of its font's advances: letter spacing on every cluster and
// the pixels justification deals out to the spaces of a line. It is computed here only: layout adds
// the letter spacing while it measures and sizes justified pieces by their Justification, and
// painting and hit-testing rebuild a piece's advances from the font and the spacing the piece
// records, so glyphs, caret and selection stand where layout put them without the display list
// storing an advance per unit.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "richtext/layout/display_list.h"
#include "richtext/layout/font_metrics.h"

namespace jov::richtext {

// Letter spacing as a style asks for it, bounded.
int letterSpacingOf(const TextStyle& style);

// Adds `spacing` to the advance of every unit that starts a cluster; `advances` hold the font's
// advances of itemText[start, start + advances.size()), clusters are found in the whole item text.
void addLetterSpacing(std::u16string_view itemText, size_t start, std::span<int> advances, int spacing);

// Justification of a text run: its first `spaces` spaces are widened by `extra` pixels each, the
// first `extraPlusOne` of them by one pixel more (a line's remainder, dealt out from the left).
// pieceAdvances widens them unit by unit.
struct Justification {
    int spaces = 0, extra = 0, extraPlusOne = 0;

    // What that adds to a run that has at least `spaces` spaces. Layout sizes pieces with it:
    // widening every unit of its justified lines cost it 8 % of its time.
    int pixels() const { return spaces * extra + extraPlusOne; }
};
Justification justificationOf(const Piece& piece);

// The text a Text or Marker piece draws.
std::u16string_view pieceText(const Document& document, const Piece& piece);

// Per-unit advances of a piece as laid out (letter spacing and justification included), for
// painting and hit-testing. Tabs and objects give one advance: their width.
void pieceAdvances(FontMetrics& metrics, const Document& document, const Piece& piece, std::vector<int>& out);

}  // namespace jov::richtext
