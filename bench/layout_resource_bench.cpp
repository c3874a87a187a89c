// Parsing the main window's layout resource, as the program does once when the window is created.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "forms/layout_resource.h"

namespace {

// The resource beside this file's folder (the build gives sources by their full path).
std::string layoutPath() {
    std::string path = __FILE__;
    return path.substr(0, path.rfind("bench/")) + "resources/jov80p.layout";
}

void parseMainWindowLayout(benchmark::State& state) {
    std::ifstream in(layoutPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string layout = text.str();
    for (auto _ : state) {
        jov::forms::LayoutObject root;
        jov::forms::LayoutError error = jov::forms::parseLayout(layout, root);
        if (error) state.SkipWithError(error.describe().c_str());
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(layout.size()));
}
BENCHMARK(parseMainWindowLayout);

}  // namespace
