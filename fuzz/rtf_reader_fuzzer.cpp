// Fuzzes the RTF reader with the introduction's reading settings, then writes what it read as RTF
// and in our clipboard format and reads both back: bad input must never crash, hang or leak, and
// whatever the reader builds, the writers must handle.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "richtext/encoding/system_code_page.h"
#include "richtext/rtf/rtf_reader.h"
#include "richtext/writers/plain_text_writer.h"
#include "richtext/writers/rtf_writer.h"
#include "richtext/writers/rvf_reader.h"
#include "richtext/writers/rvf_writer.h"

using namespace jov::richtext;

namespace {

StyleSheet startingSheet() {
    StyleSheet sheet;
    sheet.appendText(TextStyle{});
    sheet.appendPara(ParaStyle{});
    ListStyle bullets;
    bullets.levels.push_back(ListLevel{});
    sheet.appendList(bullets);
    sheet.defCodePage = 1258;
    return sheet;
}

ReadSettings introSettings() {
    ReadSettings settings;
    settings.textStyleMode = StyleReadMode::AddIfNeeded;
    settings.paraStyleMode = StyleReadMode::AddIfNeeded;
    settings.useHypertextStyles = true;
    settings.lineBreaksAsParagraphs = true;
    settings.useCharsetForUnicode = true;
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    StyleSheet sheet = startingSheet();
    Document document;
    readRtf(input, document, sheet, introSettings(), systemCodePageConverter());

    const DocumentRange whole = DocumentRange::whole(document);
    (void)plainText(document, whole);
    StringSink rtf;
    writeRtf(document, whole, sheet, rtf);
    Document again;
    StyleSheet sheetAgain = startingSheet();
    readRtf(rtf.bytes, again, sheetAgain, introSettings(), systemCodePageConverter());

    StringSink rvf;
    writeRvfClipboardBlock(document, whole, sheet, rvf);
    Document copy;
    if (!readRvfClipboardBlock(rvf.bytes, copy, sheet).ok()) __builtin_trap();  // our own output must read
    return 0;
}
