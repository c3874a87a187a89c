// pipelinepeak: what the launcher does with an introduction, through the same entry points, and the
// peak resident memory after each stage: the loader reads the file and the reader appends it to the
// view's document (on the view's starting style sheet and reading settings), the view lays it out at
// its client size (fixed-advance metrics: the layout's own memory, not a font system's), and the
// accessible text is built as a screen reader's first question builds it. Prints one line:
//
//   read <KiB> layout <KiB> accessible <KiB>
//
// each the process's peak resident set (VmHWM, Linux) once that stage is done, so the last one is
// the whole pipeline's peak and the differences show which stage costs it (bench/pipeline_peak_memory.sh).
//
//   pipelinepeak FILE.rtf
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/layout_resource.h"
#include "intro/introduction_loader.h"
#include "intro/reading_properties.h"
#include "intro/style_sheet_content.h"
#include "richtext/encoding/system_code_page.h"
#include "richtext/view/accessible_text.h"
#include "richtext/view/view_controller.h"
#include "tests/support/fixed_metrics.h"

using namespace jov;
using namespace jov::richtext;

namespace {

// The peak resident set so far in KiB, 0 where /proc gives none.
long peakKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return 0;
}

int intProperty(const forms::LayoutObject& object, forms::Name name, int fallback) {
    const forms::LayoutProperty* property = object.find(name);
    return property && property->value.kind == forms::LayoutValue::Kind::Integer ? int(property->value.integer)
                                                                                 : fallback;
}

// One buffer of the file's size (the layout resource; the introduction goes through the loader).
bool readFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in) || in.eof();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pipelinepeak FILE.rtf\n");
        return 2;
    }
    std::string layoutText;
    const std::string rtfPath = argv[1];
    if (!readFile(JOV_DEFAULT_LAYOUT, layoutText) || layoutText.empty()) {
        std::fprintf(stderr, "pipelinepeak: cannot read the layout %s\n", JOV_DEFAULT_LAYOUT);
        return 2;
    }
    forms::LayoutObject root;
    const forms::LayoutObject *rvStyle = nullptr, *viewObject = nullptr;
    if (!forms::parseLayout(layoutText, root)) {
        rvStyle = root.child("RVStyle1");
        viewObject = root.child("RichViewEdit1");
    }
    if (!rvStyle || !viewObject) {
        std::fprintf(stderr, "pipelinepeak: %s has no RVStyle1 or RichViewEdit1\n", JOV_DEFAULT_LAYOUT);
        return 2;
    }
    StyleSheet sheet;
    intro::fillStyleSheet(*rvStyle, sheet);
    Document document;

    const intro::AppendResult appended =
        intro::appendRtfFile(std::u16string(rtfPath.begin(), rtfPath.end()), intro::NativeFileBytesSource(), document,
                             sheet, intro::readSettingsFrom(*viewObject), systemCodePageConverter());
    if (!appended.fileRead) std::fprintf(stderr, "pipelinepeak: %s not read (missing or over the cap)\n", argv[1]);
    const long read = peakKib();

    FixedAdvanceMetrics metrics;
    ViewController view(sheet, metrics);
    view.setDocument(&document);
    view.setClientSize(intProperty(*viewObject, "Width", 511), intProperty(*viewObject, "Height", 404));
    const long laidOut = peakKib();

    const AccessibleText accessible(document);
    const long withAccessible = peakKib();

    std::printf("read %ld layout %ld accessible %ld\n", read, laidOut, withAccessible);
    return appended.fileRead ? 0 : 1;
}
