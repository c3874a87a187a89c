// Fuzzes the reader of our clipboard format ("RichView Format"): malformed blocks are refused
// without crashing, and a block it accepts writes out and reads back again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "richtext/rvf/rvf_reader.h"
#include "richtext/rvf/rvf_writer.h"

using namespace jov::richtext;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    StyleSheet sheet;
    sheet.appendText(TextStyle{});
    sheet.appendPara(ParaStyle{});
    Document document;
    if (!readRvf(input, document, sheet).ok()) {
        if (!document.empty()) __builtin_trap();  // a refused block changes nothing
        return 0;
    }
    StringSink again;
    writeRvf(document, DocumentRange::whole(document), sheet, again);
    Document copy;
    if (!readRvf(again.bytes, copy, sheet).ok()) __builtin_trap();
    return 0;
}
