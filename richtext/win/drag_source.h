// Dragging the view's selection out to another program with OLE drag and drop. The selection is
// offered in the clipboard's formats (our block, Unicode text or the picture as a DIB, RTF) and for
// copying only: the drop can never move (delete) anything from the view, which accepts no drops.
#pragma once
#include "common/color.h"
#include "richtext/document/document.h"
#include "richtext/selection/position.h"
#include "richtext/style/style_sheet.h"

namespace jov::richtext {

// Runs the drag until the mouse button is released or Esc is pressed.
void dragSelectionOut(const Document& document, const DocRange& range, const StyleSheet& sheet,
                      const ColorResolver& colors);

}  // namespace jov::richtext
