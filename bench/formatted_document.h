// A generated document shaped like a long introduction, for the view's benchmarks: a title, then
// sections of a heading with a bookmark, justified Vietnamese paragraphs with bold, italic,
// highlighted and code runs and links, bulleted and numbered lists and now and then a rule; one
// table of requirements near the start and a few pictures spread through it. The same seed gives
// the same document.
#pragma once
#include <cstddef>

#include "richtext/document/document.h"
#include "richtext/style/style_sheet.h"
#include "richtext/view/view_controller.h"
#include "tests/support/fixed_metrics.h"

namespace jov::richtext::bench {

struct FormattedDocument {
    StyleSheet sheet;
    Document doc;

    // Grows the document until its text (the table's cells aside) holds at least `characters` UTF-16
    // units.
    explicit FormattedDocument(size_t characters);
};

// The document in a view controller that measures with the fixed-advance metrics.
struct FormattedView {
    FormattedDocument content;
    FixedAdvanceMetrics metrics;
    ViewController view{content.sheet, metrics};

    explicit FormattedView(size_t characters) : content(characters) {}
    // Shows the document in a client area of this size: laid out once, or twice when the vertical
    // bar appears.
    void show(int clientWidth, int clientHeight) {
        view.setDocument(nullptr);
        view.setClientSize(clientWidth, clientHeight);
        view.setDocument(&content.doc);
        view.relayout();
    }
};

}  // namespace jov::richtext::bench
