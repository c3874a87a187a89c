// Reading a display list back: which caret position and which unit lie under a point, where a
// position is drawn, which list (a table cell's nested one) a path leads to, and what a line holds.
#pragma once
#include "richtext/layout/display_list.h"
#include "richtext/layout/layouter.h"
#include "richtext/selection/position.h"

namespace jov::richtext {

struct Hit {
    Position position;         // the caret stop nearest the point
    bool overContent = false;  // the point lies on a text run or an object of a line
    Position unit;             // when overContent: the cluster or object under the point
    size_t line = 0;           // the line hit, in the list that `position.path` leads to
};

// Points are in the list's coordinates. Points above the first line or below the last one hit
// that line; points left or right of a line's pieces hit its start or end.
Hit hitTest(Layouter& layouter, const DisplayList& list, DocPoint point);

// The list a path leads to (null when the path no longer fits the layout) and the place of its
// (0, 0) in the coordinates of `root`.
const DisplayList* listAt(const DisplayList& root, const std::vector<CellRef>& path, DocPoint* origin = nullptr);

// Where the caret at `pos` is drawn, in the coordinates of the list the position's path leads to
// (x, and the line's top and bottom). A path that does not fit gives an empty rectangle.
DocRect caretRect(Layouter& layouter, const DisplayList& list, TextPos pos);
// The same in `root` coordinates, following the path.
DocRect caretRectInRoot(Layouter& layouter, const DisplayList& root, const Position& pos);

// The first and last caret stop of a line.
DocRange lineRange(const DisplayList& list, size_t line);

}  // namespace jov::richtext
