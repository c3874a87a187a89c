// The spacing a text run gets on top of its font's advances: letter spacing on every cluster and
// the pixels justification deals out to the spaces of a line. It is computed here only: layout adds
// it while it measures and justifies, and painting and hit-testing rebuild a piece's advances from
// the font and the spacing the piece records, so glyphs, caret and selection stand where layout
// put them without the display list storing an advance per unit.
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

struct WidenedSpaces {
    int spaces = 0;  // how many spaces were widened
    int pixels = 0;  // the pixels added to them
};
// Justification: widens the first `maxSpaces` spaces of `run` (whose advances are `advances`) by
// `extra` pixels each, the first `extraPlusOne` of them by one pixel more.
WidenedSpaces widenSpaces(std::u16string_view run, std::span<int> advances, int maxSpaces, int extra,
                          int extraPlusOne);

// The text a Text or Marker piece draws.
std::u16string_view pieceText(const Document& document, const Piece& piece);

// Per-unit advances of a piece as laid out (letter spacing and justification included), for
// painting and hit-testing. Tabs and objects give one advance: their width.
void pieceAdvances(FontMetrics& metrics, const Document& document, const Piece& piece, std::vector<int>& out);

}  // namespace jov::richtext
