// Reading speed of the RTF reader on generated documents (bench/samples): four kinds of ordinary
// content at 1, 10 and 50 MB, and the kinds made to defeat a reader that is not linear at 1, 4 and
// 16 MB, read as the view reads the introduction: onto a copy of the view's starting style sheet
// with the view's reading settings, both from the main window's layout resource.
// Figures are bytes of RTF per second; equal figures across the sizes show time linear in size.
// Making the empty document and copying the sheet, and freeing the document, are not timed.
//
// Each case runs twice, because memory the process has never touched is dear on this machine (a
// virtual machine): the first write to a page costs about 12 us, so 100 MB of fresh pages take
// 0.3 s, and a read that makes 2 bytes of UTF-16 text from each byte of plain text can go no
// faster than about 170 MB/s whatever it computes. "warm" reads into memory the allocator already
// holds from the read before (the reader's own work); "cold" reads into pages the system hands
// out anew, as the program's single read at start-up does. The allocator's modes are glibc's.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/samples/rtf_samples.h"
#include "forms/layout_resource.h"
#include "intro/reading_properties.h"
#include "intro/style_sheet_content.h"
#include "richtext/encoding/system_code_page.h"
#include "richtext/rtf/rtf_reader.h"

namespace {

using namespace jov;
using namespace jov::richtext;
using jov::bench::SampleKind;

struct ViewSetup {
    StyleSheet sheet;
    ReadSettings settings;
    std::string problem;  // why the setup could not be made, empty when it was
};

// The layout resource beside this file's folder (the build gives sources by their full path).
const ViewSetup& viewSetup() {
    static const ViewSetup setup = [] {
        ViewSetup made;
        std::string path = __FILE__;
        path = path.substr(0, path.rfind("bench/")) + "resources/jov80p.layout";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        forms::LayoutObject root;
        if (forms::LayoutError error = forms::parseLayout(text.str(), root)) {
            made.problem = path + ": " + error.describe();
            return made;
        }
        const forms::LayoutObject* rvStyle = root.child("RVStyle1");
        const forms::LayoutObject* view = root.child("RichViewEdit1");
        if (!rvStyle || !view) {
            made.problem = path + ": no RVStyle1 or RichViewEdit1";
            return made;
        }
        intro::fillStyleSheet(*rvStyle, made.sheet);
        made.settings = intro::readSettingsFrom(*view);
        return made;
    }();
    return setup;
}

// The document of the running case. Google Benchmark runs a case several times in a row (to find
// its iteration count, and once per repetition), so only the last document is kept.
const std::string& sample(SampleKind kind, size_t megabytes) {
    static SampleKind cachedKind;
    static size_t cachedMegabytes = 0;
    static std::string cached;
    if (cached.empty() || kind != cachedKind || megabytes != cachedMegabytes) {
        cached = std::string();  // free the old one before making the new one
        cached = jov::bench::makeSampleRtf(kind, megabytes << 20);
        cachedKind = kind;
        cachedMegabytes = megabytes;
    }
    return cached;
}

enum class Memory { Warm, Cold };

void useMemory(Memory memory) {
    // Warm: no block gets a mapping of its own and nothing is given back, so a freed document's
    // pages serve the next read. Cold: blocks from 128 KiB up are mapped and unmapped one by one,
    // and the rest is given back after each read (see below), so every read touches new pages.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // a fixed threshold: glibc no longer raises it by itself
    mallopt(M_MMAP_MAX, memory == Memory::Warm ? 0 : 65536);
    mallopt(M_TRIM_THRESHOLD, memory == Memory::Warm ? INT_MAX : 128 * 1024);
}

size_t itemsIn(const Document& doc) {
    size_t count = doc.items.size();
    for (const Table& table : doc.tables)
        for (const TableRow& row : table.rows)
            for (const TableCell& cell : row.cells) count += itemsIn(*cell.content);
    return count;
}

void readRtfSample(benchmark::State& state, SampleKind kind, Memory memory) {
    const ViewSetup& setup = viewSetup();
    if (!setup.problem.empty()) {
        state.SkipWithError(setup.problem.c_str());
        return;
    }
    const std::string& rtf = sample(kind, size_t(state.range(0)));
    const CodePageConverter& converter = systemCodePageConverter();
    useMemory(memory);
    if (memory == Memory::Warm) {  // one read to warm the allocator's memory up
        Document doc;
        StyleSheet sheet = setup.sheet;
        readRtf(rtf, doc, sheet, setup.settings, converter);
    }
    size_t items = 0;
    int stylesAdded = 0;
    uint64_t comparisons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Document>();
        StyleSheet sheet = setup.sheet;
        state.ResumeTiming();

        ReadResult result = readRtf(rtf, *doc, sheet, setup.settings, converter);

        state.PauseTiming();
        if (!result.ok()) {
            state.SkipWithError(readStatusName(result.status));
            break;
        }
        items = itemsIn(*doc);
        stylesAdded = sheet.textCount() + sheet.paraCount() + sheet.listCount() - setup.sheet.textCount() -
                      setup.sheet.paraCount() - setup.sheet.listCount();
        comparisons = sheet.formattingComparisons() - setup.sheet.formattingComparisons();
        doc.reset();
        if (memory == Memory::Cold) malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
    state.counters["items"] = double(items);
    state.counters["styles"] = double(stylesAdded);
    state.counters["comparisons"] = double(comparisons);  // of styles in lookups: about one per lookup
}

void sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgName("MB")->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(readRtfSample, plain_warm, SampleKind::PlainText, Memory::Warm)->Apply(sizes);
BENCHMARK_CAPTURE(readRtfSample, formatting_warm, SampleKind::Formatting, Memory::Warm)->Apply(sizes);
BENCHMARK_CAPTURE(readRtfSample, paragraphs_warm, SampleKind::Paragraphs, Memory::Warm)->Apply(sizes);
BENCHMARK_CAPTURE(readRtfSample, tables_warm, SampleKind::Tables, Memory::Warm)->Apply(sizes);
// Documents made to defeat a reader that is not linear: time per MB stays within 1.5x from 1 to 16 MB.
void trapSizes(benchmark::internal::Benchmark* bench) {
    bench->ArgName("MB")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(readRtfSample, merged_rows_warm, SampleKind::MergedRows, Memory::Warm)->Apply(trapSizes);
BENCHMARK_CAPTURE(readRtfSample, dense_cells_warm, SampleKind::DenseCells, Memory::Warm)->Apply(trapSizes);
BENCHMARK_CAPTURE(readRtfSample, tab_stops_warm, SampleKind::TabStops, Memory::Warm)->Apply(trapSizes);
BENCHMARK_CAPTURE(readRtfSample, color_runs_warm, SampleKind::ColorRuns, Memory::Warm)->Apply(trapSizes);
BENCHMARK_CAPTURE(readRtfSample, list_styles_warm, SampleKind::ListStyles, Memory::Warm)->Apply(trapSizes);
BENCHMARK_CAPTURE(readRtfSample, empty_paragraphs_warm, SampleKind::EmptyParagraphs, Memory::Warm)->Apply(trapSizes);
BENCHMARK_CAPTURE(readRtfSample, plain_cold, SampleKind::PlainText, Memory::Cold)->Apply(sizes);
BENCHMARK_CAPTURE(readRtfSample, formatting_cold, SampleKind::Formatting, Memory::Cold)->Apply(sizes);
BENCHMARK_CAPTURE(readRtfSample, paragraphs_cold, SampleKind::Paragraphs, Memory::Cold)->Apply(sizes);
BENCHMARK_CAPTURE(readRtfSample, tables_cold, SampleKind::Tables, Memory::Cold)->Apply(sizes);

}  // namespace
