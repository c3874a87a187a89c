// The mappings between RTF words and style values, which the reader and the writer both read: what
// the writer gives for a value must read back as that value (or, for a value RTF has no word of, as
// the nearest kind, which writes as the same word), and a word read and written again must read the
// same. A row edited for one direction only fails here.
#include "richtext/rtf/rtf_vocabulary.h"

#include <gtest/gtest.h>

#include <optional>

namespace jov::richtext::rtf {
namespace {

// The control word a row's text writes: the name after the backslash, without a parameter.
std::optional<Cw> wordWritten(std::string_view text) {
    if (!text.starts_with('\\')) return std::nullopt;
    text.remove_prefix(1);
    while (!text.empty() && ((text.back() >= '0' && text.back() <= '9') || text.back() == '-')) text.remove_suffix(1);
    const std::optional<ControlWord> word = findControlWord(text);
    return word ? std::optional<Cw>(word->id) : std::nullopt;
}

template <typename Value>
void expectTextNamesWord(const WordRow<Value>& row) {
    if (written(row)) {
        EXPECT_EQ(wordWritten(row.text), row.word) << row.text;
    }
}
template <typename Value>
void expectTextNamesWord(const CodeRow<Value>&) {}

struct ExpectRoundTrips {
    template <typename Row, size_t N, typename Project>
    void operator()(const char* mapping, const Row (&rows)[N], Project project) const {
        auto valueRead = [&](const Row& row) { return std::invoke(project, readRow(rows, keyOf(row))->value); };
        // Value -> word -> value: exact, unless the row writing it is only written (an earlier row
        // reads its word), whose value comes back as the nearest kind, written as the same word again.
        auto expectReadBack = [&](const auto& value) {
            const Row* writes = writtenRow(rows, value, project);
            if (!writes) return;
            const auto back = valueRead(*writes);
            if (readRow(rows, keyOf(*writes)) == writes) {
                EXPECT_EQ(back, value);
                return;
            }
            const Row* again = writtenRow(rows, back, project);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(keyOf(*again), keyOf(*writes));
        };
        for (size_t i = 0; i < N; ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(testing::Message() << mapping << ", row " << i);
            expectTextNamesWord(row);
            expectReadBack(valueRead(row));  // word -> value -> word -> value
            if (written(row)) {
                EXPECT_NE(writtenRow(rows, std::invoke(project, row.value), project), nullptr);
                expectReadBack(std::invoke(project, row.value));
            }
        }
    }
};

TEST(RtfVocabulary, EveryMappingRowSurvivesARoundTrip) { visitMappings(ExpectRoundTrips{}); }

}  // namespace
}  // namespace jov::richtext::rtf
