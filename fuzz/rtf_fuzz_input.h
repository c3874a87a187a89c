// What the RTF fuzz targets do with an input, shared with the unit test that replays their corpus:
// read it as the introduction is read (starting style sheet and reading settings), and write what
// was read in each of our formats and read that back.
#pragma once
#include <string_view>

#include "richtext/encoding/system_code_page.h"
#include "richtext/rtf/rtf_reader.h"
#include "richtext/writers/plain_text_writer.h"
#include "richtext/rtf/rtf_writer.h"
#include "richtext/rvf/rvf_reader.h"
#include "richtext/rvf/rvf_writer.h"

namespace jov::fuzz {

inline richtext::StyleSheet startingSheet() {
    richtext::StyleSheet sheet;
    sheet.appendText(richtext::TextStyle{});
    sheet.appendPara(richtext::ParaStyle{});
    richtext::ListStyle bullets;
    bullets.levels.push_back(richtext::ListLevel{});
    sheet.appendList(bullets);
    sheet.defCodePage = 1258;
    return sheet;
}

inline const richtext::ReadSettings& introSettings() {
    static const richtext::ReadSettings settings = [] {
        richtext::ReadSettings made;
        made.textStyleMode = richtext::StyleReadMode::AddIfNeeded;
        made.paraStyleMode = richtext::StyleReadMode::AddIfNeeded;
        made.useHypertextStyles = true;
        made.lineBreaksAsParagraphs = true;
        made.useCharsetForUnicode = true;
        return made;
    }();
    return settings;
}

inline richtext::ReadResult readAsIntroduction(std::string_view input, richtext::Document& document,
                                               richtext::StyleSheet& sheet) {
    return richtext::readRtf(input, document, sheet, introSettings(), richtext::systemCodePageConverter());
}

// Writes `document` as plain text, RTF and our clipboard block; false when our own RTF is not
// well formed or our clipboard block does not read back (it reads into `sheet`, which has every
// style it uses).
inline bool writesAndReadsBack(const richtext::Document& document, richtext::StyleSheet& sheet) {
    using namespace richtext;
    const DocumentRange whole = DocumentRange::whole(document);
    (void)plainText(document, whole);
    StringSink rtf;
    writeRtf(document, whole, sheet, rtf);
    Document again;
    StyleSheet sheetAgain = startingSheet();
    const bool rtfReads = readAsIntroduction(rtf.bytes, again, sheetAgain).ok();
    StringSink rvf;
    writeRvfClipboardBlock(document, whole, sheet, rvf);
    Document copy;
    return readRvfClipboardBlock(rvf.bytes, copy, sheet).ok() && rtfReads;
}

}  // namespace jov::fuzz
