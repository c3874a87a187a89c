// Real documents written by other programs (pandoc's and striprtf's test files, saved by Word,
// LibreOffice, AbiWord, Google Docs, ...): every one reads without a crash, and its text equals
// LibreOffice's plain-text export.
//
// The comparison rule, applied to both sides:
//  - the byte-order mark goes; combining marks (U+0300-U+036F) are removed, because code page 1258
//    text stays decomposed in one reader and there is no NFC in the standard library;
//  - each line is trimmed and its runs of white space become one space; empty lines are dropped
//    (LibreOffice adds an empty paragraph after a table at the end of a document);
//  - a list label made of no letter or digit (or a lone "o", Word's Courier bullet) becomes "•":
//    the glyph of a bullet depends on the font mapping of each reader;
//  - our side writes a paragraph per line, each table cell's paragraphs on lines of their own, list
//    markers followed by a space, and note references as their number, as LibreOffice does.
// Files left out of the comparison, with the reason, are listed in kNotCompared.
// The samples lie beside the checkout; without them the test is skipped, except in CI (the
// environment variable CI set, as CI services do), where their absence is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>

#include "rtf_reader_fixture.h"

namespace jov::richtext {
namespace {

using namespace rtf_fixture;
namespace fs = std::filesystem;

const std::map<std::string, const char*> kNotCompared = {
    {"pandoc/image", "LibreOffice cannot load it: no expected text"},
    {"pandoc/formatting", "LibreOffice exports hidden text; the view skips it"},
    {"pandoc/table_simple", "LibreOffice drops the cells beyond the row's \\cellx definitions; we keep their text"},
    {"pandoc/table_nested_malformed_itap", "LibreOffice shows nothing of this table; we show its text"},
};

// Read with a malformed status on purpose; every other file must read as Ok.
const std::map<std::string, ReadStatus> kExpectedFaults = {
    {"striprtf-r/brace_mismatch_1", ReadStatus::UnbalancedClose},
    {"striprtf-r/brace_mismatch_2", ReadStatus::UnbalancedClose},
};

void appendText(const Document& doc, std::u16string& out) {
    bool lineOpen = false;
    for (const Item& item : doc.items) {
        if (item.startsParagraph() && lineOpen) {
            out += u'\n';
            lineOpen = false;
        }
        switch (item.kind) {
        case ItemKind::Table:
            if (lineOpen) out += u'\n';
            lineOpen = false;
            for (const TableRow& row : doc.tables[size_t(item.payload)].rows)
                for (const TableCell& cell : row.cells) {
                    appendText(*cell.content, out);
                    out += u'\n';
                }
            continue;
        case ItemKind::ListMarker: out += std::u16string(doc.markerText(item)) + u" "; break;
        case ItemKind::Text: case ItemKind::NoteReference: out += doc.textOf(item); break;
        default: break;
        }
        lineOpen = true;
    }
    if (lineOpen) out += u'\n';
}


bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\r'; }
bool isLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c < 0x2000) ||
           (c >= 0x3000 && c < 0xF000);
}

std::vector<std::string> normalise(std::u16string text) {
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    std::vector<std::string> lines;
    std::u16string line;
    auto finishLine = [&] {
        std::u16string clean;
        for (char16_t c : line) {
            if (c >= 0x300 && c <= 0x36F) continue;
            if (isSpace(c)) {
                if (!clean.empty() && clean.back() != u' ') clean += u' ';
            } else {
                clean += c;
            }
        }
        while (!clean.empty() && clean.back() == u' ') clean.pop_back();
        size_t space = clean.find(u' ');
        if (space != std::u16string::npos && space > 0 && space <= 2) {
            std::u16string_view label(clean.data(), space);
            if (label == u"o" || std::none_of(label.begin(), label.end(), isLetterOrDigit))
                clean.replace(0, space, u"\u2022");
        }
        if (!clean.empty()) lines.push_back(utf8(clean));
        line.clear();
    };
    for (char16_t c : text) {
        if (c == u'\n') finishLine();
        else line += c;
    }
    finishLine();
    return lines;
}

std::vector<fs::path> sampleFiles() {
    std::vector<fs::path> files;
    const fs::path root = fs::path(JOV_SHARED_DIR) / "rtf-samples" / "files";
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".rtf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool runningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string_view(ci) != "false" && std::string_view(ci) != "0";
}

TEST(RtfSamples, EveryFileReadsAndItsTextMatchesLibreOffice) {
    const std::vector<fs::path> files = sampleFiles();
    if (files.empty()) {
        const std::string missing = (fs::path(JOV_SHARED_DIR) / "rtf-samples" / "files").string();
        if (runningInCi()) FAIL() << "no samples in " << missing << ": CI must have them beside the checkout";
        GTEST_SKIP() << "no samples in " << missing;
    }
    int compared = 0;
    for (const fs::path& file : files) {
        const std::string name = file.parent_path().filename().string() + "/" + file.stem().string();
        SCOPED_TRACE(name);
        Loaded loaded = load(readFile(file.string()));
        auto fault = kExpectedFaults.find(name);
        EXPECT_EQ(loaded.result.status, fault == kExpectedFaults.end() ? ReadStatus::Ok : fault->second)
            << readStatusName(loaded.result.status) << " at " << loaded.result.offset;
        EXPECT_FALSE(loaded.doc.empty());
        if (kNotCompared.count(name)) continue;

        const fs::path expectedFile = file.parent_path().parent_path().parent_path() / "expected" /
                                      file.parent_path().filename() / (file.stem().string() + ".txt");
        std::u16string ours;
        appendText(loaded.doc, ours);
        EXPECT_EQ(normalise(ours), normalise(utf8ToUtf16(readFile(expectedFile.string()))));
        ++compared;
    }
    EXPECT_GE(compared, 40);
}

}  // namespace
}  // namespace jov::richtext
