// The one UTF-8/UTF-16 conversion: well-formed text both ways, what ill-formed UTF-8 becomes, and
// lone surrogates, which file names may hold.
#include "common/utf8.h"

#include <gtest/gtest.h>

namespace jov {
namespace {

TEST(Utf8, WellFormedTextGoesBothWaysUnchanged) {
    const struct {
        const char* note;
        // Views rather than C strings: the row with a NUL gives its length of 3, without which the
        // text would end after the 'a'.
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {"empty", "", u""},
        {"ASCII with a NUL inside", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
        {"two bytes at both ends of the range", "\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
        {"three bytes: Vietnamese with tone marks", "Tho\xC3\xA1t Ph\xE1\xBA\xA7n", u"Tho\u00E1t Ph\u1EA7n"},
        {"three bytes next to the surrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
        {"four bytes: a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        // Both directions run on the same row, so a pair passes only when each form is the exact
        // counterpart of the other.
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.note;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.note;
    }
}

// One replacement stands for the longest start that could still have become a valid sequence. E1
// BA before a letter is such a start and gives one; in E0 80 AF the second byte may not follow E0,
// so the three bytes give three.
TEST(Utf8, EachIllFormedPartBecomesOneReplacementCharacter) {
    const struct {
        const char* note;
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"byte never used", "\xFF", u"\uFFFD"},
        {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"sequence cut by a letter: its good start is one error", "\xE1\xBA" "a", u"\uFFFDa"},
        {"sequence cut by the end", "a\xF0\x9F\x98", u"a\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.note;
}

TEST(Utf8, DecodeUtf8ReadsOneSequenceOrRefusesIt) {
    char32_t cp = 0;
    // Decoding starts at index 1, behind the 'x', and the result is the number of bytes used: E1
    // BA A7 is 3 bytes for U+1EA7.
    EXPECT_EQ(decodeUtf8("x\xE1\xBA\xA7", 1, cp), 3u);
    EXPECT_EQ(cp, U'\u1EA7');
    // A result of 0 means refusal. It cannot be mistaken for a length, as a sequence has at least
    // one byte.
    EXPECT_EQ(decodeUtf8("\xE1\xBA", 0, cp), 0u) << "cut by the end";
    EXPECT_EQ(decodeUtf8("\xC0\xAF", 0, cp), 0u) << "overlong";
    EXPECT_EQ(decodeUtf8("a", 1, cp), 0u) << "past the end";
}

TEST(Utf8, LoneSurrogatesKeepTheirValueInUtf8) {
    // The literals are split before the 'b' because it is a hexadecimal digit and would otherwise
    // be read as part of the escape. The conversion is one-way: utf8ToUtf16 turns ED A0 80 into
    // three replacement characters, as the table above shows.
    EXPECT_EQ(utf16ToUtf8(u"a\xD800" "b"), "a\xED\xA0\x80" "b");
    EXPECT_EQ(utf16ToUtf8(u"\xDC00\xD800"), "\xED\xB0\x80\xED\xA0\x80") << "a low before a high is no pair";
    EXPECT_EQ(utf16ToUtf8(u"\xD83D"), "\xED\xA0\xBD") << "a high at the end";
}

}  // namespace
}  // namespace jov
