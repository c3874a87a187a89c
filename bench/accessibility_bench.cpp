// What each UI Automation call on the view costs on a 10 MB document: the Text pattern's calls as
// the view's provider makes them (richtext/win/rich_view_uia.cpp), on the formatted document shown
// in a 511 x 404 view scrolled to its middle. Any process on the desktop can make these calls on the
// GUI thread, so each one that does not hand out the whole text must stay far below a frame.
#include <benchmark/benchmark.h>

#include "formatted_document.h"
#include "richtext/view/text_range.h"

namespace {

using namespace jov::richtext;

constexpr int kWidth = 511, kHeight = 404;

// The view as the provider sees it: the document shown, its accessible text and ranges.
struct Shown {
    bench::FormattedView shown{10 << 20};
    AccessibleLayout accessible;

    Shown() {
        shown.show(kWidth, kHeight);
        shown.view.onScroll(ScrollBar::Vertical, ScrollKind::ThumbPosition,
                            shown.view.scrollBars().vertical.size / 2);
    }
    ViewController& view() { return shown.view; }
    const AccessibleText& text() { return accessible.text(shown.content.doc); }
    // What one call gets: the ranges over the layout as it is now, made once per layout.
    const TextRanges& ranges() { return accessible.ranges(shown.content.doc, view().layouter(), view().displayList()); }
    // The band of the document shown, in document coordinates.
    Band band() { return {view().scrollPosition().y, int64_t(view().scrollPosition().y) + kHeight}; }
    size_t middle() { return text().offsetOf(view().pointInfo({200, 200}).position); }
};

Shown& shown() {
    static Shown instance;
    return instance;
}

// What the first call after loading pays once: the text, then its ranges over the layout.
void uiaBuildText(benchmark::State& state) {
    const Document& document = shown().shown.content.doc;  // made and laid out once, outside the timing
    for (auto _ : state) {
        AccessibleText text(document);
        benchmark::DoNotOptimize(text.text().size());
    }
}
BENCHMARK(uiaBuildText)->Unit(benchmark::kMicrosecond);

void uiaBuildRanges(benchmark::State& state) {
    const AccessibleText& text = shown().text();
    for (auto _ : state) {
        TextRanges ranges(text, shown().view().layouter(), shown().view().displayList());
        benchmark::DoNotOptimize(ranges.length());
    }
}
BENCHMARK(uiaBuildRanges)->Unit(benchmark::kMicrosecond);

void uiaDocumentRange(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shown().ranges().document());
}
BENCHMARK(uiaDocumentRange)->Unit(benchmark::kMicrosecond);

void uiaGetSelection(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shown().text().spanOf(shown().view().selectionRange()));
}
BENCHMARK(uiaGetSelection)->Unit(benchmark::kMicrosecond);

void uiaGetVisibleRanges(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shown().ranges().visible(shown().band()));
}
BENCHMARK(uiaGetVisibleRanges)->Unit(benchmark::kMicrosecond);

void uiaRangeFromPoint(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shown().middle());
}
BENCHMARK(uiaRangeFromPoint)->Unit(benchmark::kMicrosecond);

void uiaExpandToEnclosingUnit(benchmark::State& state) {
    const size_t at = shown().middle();
    for (auto _ : state) benchmark::DoNotOptimize(shown().ranges().enclosing(at, TextUnit(state.range(0))));
}
BENCHMARK(uiaExpandToEnclosingUnit)
    ->ArgName("unit")
    ->DenseRange(int(TextUnit::Character), int(TextUnit::Document))
    ->Unit(benchmark::kMicrosecond);

void uiaMove(benchmark::State& state) {
    const size_t at = shown().middle();
    for (auto _ : state) {
        TextSpan range{at, at + 1};
        benchmark::DoNotOptimize(shown().ranges().move(range, TextUnit(state.range(0)), 1));
    }
}
BENCHMARK(uiaMove)->ArgName("unit")->Arg(int(TextUnit::Word))->Arg(int(TextUnit::Line))->Unit(benchmark::kMicrosecond);

// A screen reader's "to the end of the document": the end moved by one document unit.
void uiaMoveEndpointToEnd(benchmark::State& state) {
    const size_t at = shown().middle();
    for (auto _ : state) {
        TextSpan range{at, at};
        benchmark::DoNotOptimize(shown().ranges().moveEndpoint(range, true, TextUnit::Document, 1));
    }
}
BENCHMARK(uiaMoveEndpointToEnd)->Unit(benchmark::kMicrosecond);

void uiaGetText100(benchmark::State& state) {
    for (auto _ : state) {
        const TextRanges& ranges = shown().ranges();
        benchmark::DoNotOptimize(ranges.textOf(ranges.document()).substr(0, 100));
    }
}
BENCHMARK(uiaGetText100)->Unit(benchmark::kMicrosecond);

// Rectangles of the document range (those shown), and of the line at the view's middle.
void uiaBoundsOfDocument(benchmark::State& state) {
    for (auto _ : state) {
        const TextRanges& ranges = shown().ranges();
        benchmark::DoNotOptimize(ranges.boundsOf(ranges.document(), shown().band()));
    }
}
BENCHMARK(uiaBoundsOfDocument)->Unit(benchmark::kMicrosecond);

void uiaBoundsOfLine(benchmark::State& state) {
    const size_t at = shown().middle();
    for (auto _ : state) {
        const TextRanges& ranges = shown().ranges();
        benchmark::DoNotOptimize(ranges.boundsOf(ranges.enclosing(at, TextUnit::Line), shown().band()));
    }
}
BENCHMARK(uiaBoundsOfLine)->Unit(benchmark::kMicrosecond);

// A word that is not in the text, through the whole document range.
void uiaFindTextMissing(benchmark::State& state) {
    for (auto _ : state) {
        const TextRanges& ranges = shown().ranges();
        benchmark::DoNotOptimize(ranges.find(ranges.document(), u"zzzqqq", false));
    }
}
BENCHMARK(uiaFindTextMissing)->Unit(benchmark::kMicrosecond);

// The same ignoring case, folded a piece at a time (ASCII here; the system's rules in the view).
void uiaFindTextMissingIgnoringCase(benchmark::State& state) {
    const CaseFold ascii = [](char16_t* text, size_t length) {
        for (size_t i = 0; i < length; ++i)
            if (text[i] >= u'A' && text[i] <= u'Z') text[i] = char16_t(text[i] + 32);
    };
    for (auto _ : state) {
        const TextRanges& ranges = shown().ranges();
        benchmark::DoNotOptimize(ranges.find(ranges.document(), u"ZZZQQQ", false, ascii));
    }
}
BENCHMARK(uiaFindTextMissingIgnoringCase)->Unit(benchmark::kMicrosecond);

}  // namespace
