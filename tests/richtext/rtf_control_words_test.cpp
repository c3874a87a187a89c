// The control-word table's lookup: its hash index must find every word it holds, and only those.
#include "richtext/rtf/rtf_control_words.h"
#include "richtext/rtf/rtf_destinations.h"
#include "richtext/rtf/rtf_format_words.h"
#include "richtext/rtf/rtf_lists.h"
#include "richtext/rtf/rtf_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

namespace jov::richtext::rtf {
namespace {

TEST(RtfControlWords, EveryWordIsFoundByItsNameAndNothingElse) {
    const std::vector<ControlWord> words = allControlWords();
    ASSERT_GT(words.size(), 200u);
    std::set<std::string, std::less<>> names;
    for (const ControlWord& word : words) names.emplace(word.name);
    for (size_t i = 0; i < words.size(); ++i) {
        const ControlWord& word = words[i];
        auto found = findControlWord(word.name);
        ASSERT_TRUE(found.has_value()) << word.name;
        EXPECT_EQ(found->name, word.name);
        EXPECT_EQ(found->id, word.id) << word.name;
        EXPECT_EQ(size_t(word.id), i + 1) << word.name;
        // Near misses walk the probe chains of real words: found exactly when the table holds them.
        for (std::string near : {std::string(word.name) + "x", std::string(word.name.substr(1)),
                                 std::string(word.name.substr(0, word.name.size() - 1))})
            EXPECT_EQ(findControlWord(near).has_value(), names.contains(near)) << near;
    }
    // The packed form gives back each field: the first and last words, the largest parameters.
    const ControlWord kKnown[] = {
        {"aftncn", CwKind::Destination, Cw::kAftncn, 0},
        {"b", CwKind::Toggle, Cw::kB, 0},
        {"fs", CwKind::Value, Cw::kFs, 24},
        {"picscalex", CwKind::Value, Cw::kPicscalex, 100},
        {"zwnbo", CwKind::Symbol, Cw::kZwnbo, 0xfeff},
        {"zwnj", CwKind::Symbol, Cw::kZwnj, 0x200c},
    };
    for (const ControlWord& known : kKnown) {
        auto found = findControlWord(known.name);
        ASSERT_TRUE(found.has_value()) << known.name;
        EXPECT_EQ(found->kind, known.kind) << known.name;
        EXPECT_EQ(found->id, known.id) << known.name;
        EXPECT_EQ(found->defaultParam, known.defaultParam) << known.name;
    }
    for (const char* unknown : {"", "B", "PAR", "parx", "zzzz", "fonttbll", "a-very-long-name-of-no-word"})
        EXPECT_FALSE(findControlWord(unknown).has_value()) << unknown;
}

// The reader dispatches on a word's class: a format word without its row, or a row whose word is of
// another class, would never be applied.
TEST(RtfControlWords, ClassesMatchTheFormatAndDestinationTables) {
    for (const ControlWord& word : allControlWords()) {
        EXPECT_EQ(word.handling == CwClass::Format, rtf::findFormatRow(word.id) != nullptr) << word.name;
        EXPECT_TRUE(!rtf::findDestination(word.id) || word.handling == CwClass::Destination) << word.name;
    }
    EXPECT_EQ(findControlWord("par")->handling, CwClass::Special);
    EXPECT_EQ(findControlWord("b")->handling, CwClass::Format);
}

// The reader hands a word of a unit's class to that unit alone: a word of the class that the unit
// does not take would be dropped, one it takes in another class never reaches it. (\trowd also
// starts a row in the document: the reader takes it and passes it on.)
TEST(RtfControlWords, UnitsTakeTheWordsOfTheirClass) {
    for (const ControlWord& word : allControlWords()) {
        rtf::RowDefinitions tables;
        rtf::ListTable lists;
        rtf::GroupState state;
        EXPECT_EQ(tables.applyWord(word.id, 1, state), word.handling == CwClass::Table || word.id == Cw::kTrowd)
            << word.name;
        EXPECT_EQ(lists.applyWord(word.id, 1, state), word.handling == CwClass::List) << word.name;
    }
}

}  // namespace
}  // namespace jov::richtext::rtf
