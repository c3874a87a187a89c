// The control-word table's lookup: its hash index must find every word it holds, and only those.
#include "richtext/rtf/control_words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace jov::richtext {
namespace {

TEST(RtfControlWords, EveryWordIsFoundByItsNameAndNothingElse) {
    ASSERT_GT(allControlWords().size(), 200u);
    std::set<std::string, std::less<>> names;
    for (const ControlWord& word : allControlWords()) names.emplace(word.name);
    for (const ControlWord& word : allControlWords()) {
        EXPECT_EQ(findControlWord(word.name), &word) << word.name;
        // Near misses walk the probe chains of real words: found exactly when the table holds them.
        for (std::string near : {std::string(word.name) + "x", std::string(word.name.substr(1)),
                                 std::string(word.name.substr(0, word.name.size() - 1))})
            EXPECT_EQ(findControlWord(near) != nullptr, names.contains(near)) << near;
    }
    for (const char* unknown : {"", "B", "PAR", "parx", "zzzz", "fonttbll", "a-very-long-name-of-no-word"})
        EXPECT_EQ(findControlWord(unknown), nullptr) << unknown;
}

}  // namespace
}  // namespace jov::richtext
