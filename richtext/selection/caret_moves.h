// Caret moves that cross table cells. A table's cells read row by row, left to right, each cell's
// content a document of its own; Left and Right walk that reading order, Up and Down go line by
// line through cells and rows at an x given in root coordinates. Empty cells (and cells nested
// too deep to lay out) hold no caret stop and are passed over.
#pragma once
#include <optional>

#include "richtext/layout/display_list.h"
#include "richtext/layout/layouter.h"
#include "richtext/selection/position.h"

namespace jov::richtext {

// One caret stop (or, with `word`, one word start) further / back in reading order: into a table
// from the stop before or after it, out of a cell into the next or previous one, out of a table's
// last or first cell to the stop after or before the table. The same position at the document's
// ends or when the path no longer fits the layout.
Position stepForward(const DisplayList& root, const Position& caret, bool word);
Position stepBackward(const DisplayList& root, const Position& caret, bool word);

// The caret stop on the line below / above the caret's line nearest `rootX` (root coordinates):
// the next line of the same cell, or the first line of the cell below at that x, or the line after
// the table; entering a table's line goes into the row it meets first. None at the document's
// first or last line.
std::optional<Position> lineBelow(Layouter& layouter, const DisplayList& root, const Position& caret, int rootX);
std::optional<Position> lineAbove(Layouter& layouter, const DisplayList& root, const Position& caret, int rootX);

}  // namespace jov::richtext
