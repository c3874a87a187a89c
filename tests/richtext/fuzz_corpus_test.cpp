// Replays every file of the fuzz targets' seed corpora (fuzz/corpus/) through the same checks the
// targets make, each with the status it must read with. A file a fuzzer found a fault with is added
// there under a name that says what it is, and listed here, so that the fault stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "fuzz/rtf_fuzz_input.h"
#include "rtf_reader_fixture.h"

namespace jov::richtext {

void PrintTo(ReadStatus status, std::ostream* os) { *os << readStatusName(status); }

namespace {

namespace fs = std::filesystem;
using rtf_fixture::readFile;

const std::string kCorpora = JOV_SOURCE_DIR "/fuzz/corpus/";

const std::map<std::string, ReadStatus> kRtfCorpus = {
    {"bad_hex.rtf", ReadStatus::BadHex},
    {"charsets.rtf", ReadStatus::Ok},
    {"deep_nesting.rtf", ReadStatus::Ok},
    {"fields.rtf", ReadStatus::Ok},
    {"huge_parameters.rtf", ReadStatus::Ok},
    {"link_around_note.rtf", ReadStatus::Ok},  // a note inside a link lies in none; the link goes on after it
    {"lists.rtf", ReadStatus::Ok},
    {"notes.rtf", ReadStatus::Ok},
    {"paragraphs.rtf", ReadStatus::Ok},
    {"pictures.rtf", ReadStatus::Ok},  // data that does not decode shows the invalid picture
    {"plain_text.rtf", ReadStatus::Ok},
    {"tables.rtf", ReadStatus::Ok},
    {"truncated_bin.rtf", ReadStatus::UnexpectedEnd},
    {"unbalanced_group.rtf", ReadStatus::UnbalancedClose},
    {"unicode_escapes.rtf", ReadStatus::Ok},
    {"written_by_our_writer.rtf", ReadStatus::Ok},
};

const std::map<std::string, RvfError> kRvfCorpus = {
    {"empty_document.rvf", RvfError::None},
    {"partial_range.rvf", RvfError::None},
    {"whole_document.rvf", RvfError::None},
};

// Each file of the corpus folder, by name; a file missing from `expected` fails the test.
template <class Status, class Replay>
void replayCorpus(const std::string& folder, const std::map<std::string, Status>& expected, Replay replay) {
    size_t seen = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCorpora + folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(folder + "/" + name);
        const auto found = expected.find(name);
        if (found == expected.end()) {
            ADD_FAILURE() << "a corpus file without an expected status: list it in " << __FILE__;
            continue;
        }
        ++seen;
        EXPECT_EQ(replay(readFile(entry.path().string())), found->second);
    }
    EXPECT_EQ(seen, expected.size()) << "a listed file is missing from the corpus";
}

// What rtf_reader_fuzzer and rtf_writers_fuzzer do with an input.
ReadStatus replayRtf(const std::string& input) {
    StyleSheet sheet = fuzz::startingSheet();
    Document document;
    const ReadResult result = fuzz::readAsIntroduction(input, document, sheet);
    EXPECT_TRUE(fuzz::writesAndReadsBack(document, sheet)) << "our own RTF is well formed and our clipboard block reads back";
    return result.status;
}

// What rvf_reader_fuzzer does with an input.
RvfError replayRvf(const std::string& input) {
    StyleSheet sheet;
    sheet.appendText(TextStyle{});
    sheet.appendPara(ParaStyle{});
    Document document;
    const RvfReadResult result = readRvf(input, document, sheet);
    if (!result.ok()) {
        EXPECT_TRUE(document.empty()) << "a refused block changes nothing";
        return result.error;
    }
    StringSink again;
    writeRvf(document, DocumentRange::whole(document), sheet, again);
    Document copy;
    EXPECT_TRUE(readRvf(again.bytes, copy, sheet).ok()) << "what it wrote reads back";
    return result.error;
}

TEST(FuzzCorpusTest, EveryRtfFileReadsWithItsStatusAndWritesBack) {
    replayCorpus("rtf_reader_fuzzer", kRtfCorpus, replayRtf);
}

TEST(FuzzCorpusTest, EveryClipboardBlockReadsWithItsStatusAndWritesBack) {
    replayCorpus("rvf_reader_fuzzer", kRvfCorpus, replayRvf);
}

}  // namespace
}  // namespace jov::richtext
