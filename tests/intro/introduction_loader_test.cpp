// Loading the introduction from the program folder through the native file source.
#include "intro/introduction_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "richtext/encoding/system_code_page.h"
#include "../richtext/rtf_reader_fixture.h"

namespace jov::intro {
namespace {

using namespace richtext;
using namespace richtext::rtf_fixture;

// Gives each test its own folder on disk, an empty document and a fresh copy of the reader
// fixture's style sheet. A test writes the file, calls append() and inspects doc and sheet, which
// keep their content between calls within one test.
class IntroductionLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests of this fixture running side by
        // side do not overwrite each other's file.
        folder = std::filesystem::temp_directory_path() /
                 ("jov-intro-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        sheet = viewSetup().sheet;
    }
    // gtest runs this after a failed assertion too, so the folder does not stay behind.
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before append() reads it. Opening truncates, so a second write replaces the first, and
        // an empty string still creates the file. Binary mode keeps the bytes unchanged.
        std::ofstream(folder / "gioithieu.rtf", std::ios::binary) << bytes;
    }
    AppendResult append() {
        // Only the folder is passed, with its closing delimiter; the file name comes from
        // appendIntroduction and must match the one used in write().
        std::string path = folder.string() + "/";
        return appendIntroduction(std::u16string(path.begin(), path.end()), NativeFileBytesSource(), doc, sheet,
                                  viewSetup().settings, systemCodePageConverter());
    }
    std::filesystem::path folder;
    StyleSheet sheet;
    Document doc;
};

TEST_F(IntroductionLoader, AppendsTheFileOfTheProgramFolder) {
    write("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Gi\\u7899?i thi\\u7879?u\\par}");
    AppendResult result = append();
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(allText(doc), "Giới thiệu");
    EXPECT_EQ(sheet.textCount(), 12);
    append();  // appends again, never clears
    EXPECT_EQ(allText(doc), "Giới thiệu|Giới thiệu");
}

TEST_F(IntroductionLoader, MissingEmptyAndBrokenFiles) {
    AppendResult missing = append();
    EXPECT_FALSE(missing.fileRead);
    EXPECT_TRUE(doc.empty());

    // An empty file still counts as read, which sets it apart from a missing one although both
    // leave the document empty.
    write("");
    AppendResult empty = append();
    EXPECT_TRUE(empty.fileRead);
    EXPECT_TRUE(doc.empty());

    // Two groups are still open when the data ends. The text read up to there stays in the
    // document, in spite of the error status.
    write("{\\rtf1 kept {\\b and this");
    AppendResult broken = append();
    EXPECT_FALSE(broken.ok());
    EXPECT_EQ(broken.reading.status, ReadStatus::UnexpectedEnd);
    EXPECT_EQ(allText(doc), "kept and this");
}

TEST_F(IntroductionLoader, AFileOverTheCapIsNotRead) {
    // Sparse files of zeros: the cap's bytes are read, one byte more is refused and appends nothing.
    write("");
    std::filesystem::resize_file(folder / "gioithieu.rtf", kMaxIntroductionBytes);
    EXPECT_TRUE(append().fileRead);
    std::filesystem::resize_file(folder / "gioithieu.rtf", kMaxIntroductionBytes + 1);
    // A new document, so that the check for emptiness below concerns the refused file and not what
    // the append before it left.
    doc = Document();
    AppendResult over = append();
    EXPECT_FALSE(over.fileRead);
    EXPECT_TRUE(doc.empty());
}

}  // namespace
}  // namespace jov::intro
