// Replays a display list onto a Canvas: paragraph frames, text runs with their backgrounds, the
// selection and the hovered link, list markers, pictures, rules, tables with their cells (whose
// nested lists it replays in turn), and the checkpoint and page-break marks over everything.
// Only what meets the clip rectangle is drawn.
#pragma once
#include <optional>
#include <string_view>

#include "richtext/layout/canvas.h"
#include "richtext/layout/display_list.h"
#include "richtext/layout/layouter.h"
#include "richtext/selection/position.h"

namespace jov::richtext {

// The link under the mouse: the items of one hyperlink (linkNo >= 0), or one item of link-styled
// text outside any hyperlink, in the document that `path` leads to.
struct HoveredLink {
    std::vector<CellRef> path;
    int32_t linkNo = -1;
    int32_t item = -1;
    friend bool operator==(const HoveredLink&, const HoveredLink&) = default;
};

struct PaintState {
    DocRange selection;                  // empty: nothing selected
    std::optional<HoveredLink> hovered;
    int markWidth = 0;                   // how far checkpoint and page-break lines reach
};

// Draws `list` with its (0, 0) at `origin` in canvas coordinates; `clip` is in canvas coordinates.
// The origin may lie far away (a document scrolled far down): only what is near the clip reaches
// the canvas, in int coordinates.
void paintDisplayList(Canvas& canvas, Layouter& layouter, const DisplayList& list, DocPoint origin, const Rect& clip,
                      const PaintState& state);

// What the view shows instead of the document when drawing it fails: "Error: " and the message in
// red Arial 10 at the view's top-left corner.
void paintFailure(Canvas& canvas, FontMetrics& metrics, std::u16string_view message);

// The bands of a paragraph border style: inset from the outer edge and thickness of each line.
struct BorderBand {
    int inset = 0, thickness = 0;
};
std::vector<BorderBand> borderBands(BorderStyle style, int width, int gap);

}  // namespace jov::richtext
