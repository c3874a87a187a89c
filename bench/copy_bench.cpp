// Copying the whole of a formatted document: select all with the keyboard (Ctrl+Home, then
// Ctrl+Shift+End), then the three encodings the clipboard adapter puts on the clipboard, made by
// the same calls: the RichView Format block with its length, the Unicode text with its terminating
// zero and the RTF with its own. Each encoding also runs alone, to show its share.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "formatted_document.h"
#include "richtext/writers/plain_text_writer.h"
#include "richtext/rtf/rtf_writer.h"
#include "richtext/rvf/rvf_writer.h"

namespace {

using namespace jov::richtext;

struct ShownDocument : bench::FormattedView {
    jov::ColorResolver colors;  // the standard system colours, as on a plain desktop

    explicit ShownDocument(size_t characters) : FormattedView(characters) { show(511, 404); }

    // The selection's document and range, as the view hands them to the clipboard.
    std::pair<const Document*, DocumentRange> selectAll() {
        view.onKey(Key::Home, kControl);
        view.onKey(Key::End, kControl | kShift);
        return {view.selectionDocument(), DocumentRange::of(view.selectionRange())};
    }
};

// Warm pages: the copy writes into memory the allocator kept from the copy before. Fresh pages:
// the allocator gives its free memory back to the system after each copy (not timed), so that the
// copy writes into pages never touched before, as the program's single copy does; a first touch
// costs about 12 us a page on this virtual machine.
void copyAll(benchmark::State& state, bool freshPages) {
    ShownDocument shown(size_t(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        {
            const auto [document, range] = shown.selectAll();
            // The adapter first looks whether the selection is a picture alone, which it would give
            // as a bitmap instead of text; here it never is.
            benchmark::DoNotOptimize(piecesOf(*document, range).size());
            std::string rvf = rvfClipboardBlock(*document, range, shown.content.sheet);
            std::string text = unicodeClipboardText(*document, range);
            std::string rich = rtfClipboardText(*document, range, shown.content.sheet, &shown.colors);
            bytes = rvf.size() + text.size() + rich.size();
            benchmark::DoNotOptimize(bytes);
        }
        if (freshPages) {
            state.PauseTiming();
            malloc_trim(0);
            state.ResumeTiming();
        }
    }
    state.counters["clipboard_MB"] = double(bytes) / double(1 << 20);
    state.counters["items"] = double(shown.content.doc.items.size());
}
BENCHMARK_CAPTURE(copyAll, warm_pages, false)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(copyAll, fresh_pages, true)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void selectAll(benchmark::State& state) {
    ShownDocument shown(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(shown.selectAll().second.end.item);
}
BENCHMARK(selectAll)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

enum class Encoding { Rvf, Text, Rtf };

template <Encoding kEncoding>
void copyOne(benchmark::State& state) {
    ShownDocument shown(size_t(state.range(0)));
    const auto [document, range] = shown.selectAll();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        switch (kEncoding) {
        case Encoding::Rvf: out = rvfClipboardBlock(*document, range, shown.content.sheet); break;
        case Encoding::Text: out = unicodeClipboardText(*document, range); break;
        case Encoding::Rtf: out = rtfClipboardText(*document, range, shown.content.sheet, &shown.colors); break;
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["MB"] = double(bytes) / double(1 << 20);
}
BENCHMARK(copyOne<Encoding::Rvf>)->Name("copyRvf")->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(copyOne<Encoding::Text>)->Name("copyText")->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(copyOne<Encoding::Rtf>)->Name("copyRtf")->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
