// A view controller over a LayoutFixture document, with helpers that name points by character:
// at(i, line) is a point in the left part of character i of a line (10-px characters from x = 5,
// 20-px lines from y = 5 when nothing is scrolled).
#pragma once
#include "layout_fixture.h"
#include "richtext/view/view_controller.h"

namespace jov::richtext::testing {

class ViewFixture : public LayoutFixture {
public:
    // Call once the document is built.
    void show(int width = 200, int height = 100) {
        view.setDocument(&doc);
        view.setClientSize(width, height);
        view.relayout();
    }
    static Point at(int character, int line = 0) { return {5 + 10 * character + 2, 5 + 20 * line + 10}; }
    static DocRange range(int32_t startItem, uint32_t start, int32_t endItem, uint32_t end) {
        return {{}, {startItem, start}, {endItem, end}};
    }
    DocRange selected() const { return view.selectionRange(); }

    ViewActions click(Point p, uint8_t modifiers = 0) {
        ViewActions a = view.onMouseDown(MouseButton::Left, p, modifiers, time += 1000);
        a.merge(view.onMouseUp(MouseButton::Left, p, modifiers));
        return a;
    }

    ViewController view{sheet, metrics};
    uint32_t time = 0;
};

}  // namespace jov::richtext::testing
