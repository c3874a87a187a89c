// Layout and painting speed on generated documents: paragraphs of mixed-length words in several
// text styles with links, measured by the fixed-advance metrics so that the figures show the
// layout's own cost. Sizes are in characters of text (1 MB and 10 MB of one-byte text). The view's
// own entry point, setClientSize, is measured on the formatted introduction-like document.
#include <benchmark/benchmark.h>

#include <random>

#include "formatted_document.h"
#include "richtext/layout/layouter.h"
#include "richtext/view/view_controller.h"
#include "tests/support/fixed_metrics.h"

namespace {

using jov::Point;
using jov::Rect;
using namespace jov::richtext;

struct World {
    StyleSheet sheet;
    FixedAdvanceMetrics metrics;
    Document doc;

    explicit World(size_t characters) {
        sheet.appendText(TextStyle{});
        TextStyle bold;
        bold.style = kBold;
        bold.sizeDouble = 24;
        sheet.appendText(bold);
        TextStyle link;
        link.jump = true;
        sheet.appendText(link);
        sheet.appendPara(ParaStyle{});
        ParaStyle justified;
        justified.alignment = Alignment::Justify;
        justified.firstIndent = 30;
        sheet.appendPara(justified);

        std::mt19937 random(42);
        std::u16string run;
        size_t written = 0;
        int paragraph = 0;
        while (written < characters) {
            const int paraNo = paragraph++ % 2;
            bool first = true;
            const int runs = 3 + int(random() % 6);
            for (int r = 0; r < runs; ++r) {
                run.clear();
                const int words = 5 + int(random() % 40);
                for (int w = 0; w < words; ++w) {
                    const int length = 1 + int(random() % 11);
                    for (int c = 0; c < length; ++c) run += char16_t(u'a' + random() % 26);
                    run += u' ';
                }
                const int styleNo = r % 3;
                if (styleNo == 2 && doc.linkTargets.empty()) doc.linkTargets.push_back(u"x");
                doc.appendText(run, styleNo, paraNo, first, styleNo == 2 ? 0 : -1);
                first = false;
                written += run.size();
            }
        }
    }
};

void layoutDocument(benchmark::State& state) {
    World world(size_t(state.range(0)));
    Layouter layouter(world.sheet, world.metrics);
    int width = 500;
    for (auto _ : state) {
        DisplayList list = layouter.layout(world.doc, width);
        benchmark::DoNotOptimize(list.height);
        width = width == 500 ? 483 : 500;  // a relayout for a changed width each time
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(world.doc.text.size()));
    state.counters["items"] = double(world.doc.items.size());
}
BENCHMARK(layoutDocument)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// The relayout the view does when its width changes (the vertical bar appearing or going, the
// window resized): setClientSize between two widths that both keep the vertical bar, so each call
// lays the formatted document out once.
void relayoutOnResize(benchmark::State& state) {
    bench::FormattedView shown(size_t(state.range(0)));
    shown.show(528, 404);
    int width = 528;
    for (auto _ : state) {
        width = width == 528 ? 511 : 528;
        shown.view.setClientSize(width, 404);
        benchmark::DoNotOptimize(shown.view.displayList().height);
    }
    state.counters["items"] = double(shown.content.doc.items.size());
}
BENCHMARK(relayoutOnResize)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Showing the document in a view that had no vertical bar: laid out at the full width, found too
// tall, laid out again beside the bar.
void showWithBarAppearing(benchmark::State& state) {
    bench::FormattedView shown(size_t(state.range(0)));
    for (auto _ : state) {
        shown.show(511, 404);
        benchmark::DoNotOptimize(shown.view.displayList().height);
    }
}
BENCHMARK(showWithBarAppearing)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

class NullCanvas final : public Canvas {
public:
    void fillRect(const Rect&, jov::Color) override { ++calls; }
    void text(int, int, FontId, std::u16string_view, jov::Color, std::span<const int>) override { ++calls; }
    void line(Point, Point, jov::Color, int) override { ++calls; }
    void dottedLine(Point, Point, jov::Color) override { ++calls; }
    void fillEllipse(const Rect&, jov::Color) override { ++calls; }
    void fillPolygon(std::span<const Point>, jov::Color) override { ++calls; }
    void picture(const jov::richtext::Picture&, const Rect&) override { ++calls; }
    void pushClip(const Rect&) override { ++calls; }
    void popClip() override { ++calls; }
    void reset() override { ++calls; }
    int64_t calls = 0;
};

// One page of scrolling and the repaint of the whole view, at the view's real size.
void scrollAndPaint(benchmark::State& state) {
    World world(size_t(state.range(0)));
    ViewController view(world.sheet, world.metrics);
    view.setDocument(&world.doc);
    view.setClientSize(511, 404);
    view.relayout();
    NullCanvas canvas;
    for (auto _ : state) {
        if (view.scrollPosition().y + view.viewHeight() >= view.displayList().height)
            view.onScroll(ScrollBar::Vertical, ScrollKind::Top, 0);
        else
            view.onScroll(ScrollBar::Vertical, ScrollKind::PageDown, 0);
        view.paint(canvas, {0, 0, 511, 404});
    }
    benchmark::DoNotOptimize(canvas.calls);
}
BENCHMARK(scrollAndPaint)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
