// Code pages: Windows' values for the bytes that tell the pages apart, the fallback chain of a
// whole run, and the charset -> code page map the reader relies on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "richtext/encoding/code_page.h"
#include "richtext/encoding/posix/iconv_code_page.h"
#include "richtext/encoding/single_byte_code_pages.h"
#include "richtext/encoding/system_code_page.h"

namespace jov::richtext {
namespace {

// One run of bytes and the UTF-16 text it must become; point names the rule the row pins and is
// printed when the row fails.
struct DecodeCase {
    int codePage;
    std::string bytes;
    std::u16string expected;
    const char* point;
};

// Bytes from 0x80 up are written as hex escapes, so the rows do not depend on the encoding this
// source is saved in. Marks are expected exactly as the page stores them: 1258's 0xEC stays U+0301
// after the a, since decoding leaves composition to others.
const DecodeCase kDecodeCases[] = {
    {1258, "\xD2", u"\u0309", "Vietnamese combining hook above"},
    {1258, "\xDD\xDE", u"\u01AF\u0303", "U with horn; combining tilde (0xDE, not a letter)"},
    {1258, "\xFE", u"\u20AB", "dong sign"},
    {1258, "a\xEC", u"a\u0301", "base + combining acute stay apart: no composition"},
    {1258, "\x81", u"\u0081", "unassigned byte maps to its C1 control, as in Windows"},
    {1252, "\x80", u"\u20AC", "euro sign"},
    {1252, "\x8D\x9D", u"\u008D\u009D", "1252's undefined bytes"},
    {1252, "Az\xE9", u"Az\u00E9", "ASCII passes through"},
    {1251, "\xC0", u"\u0410", "Cyrillic A"},
    {874, "\xA1", u"\u0E01", "Thai ko kai"},
    {874, "\xDB", u"\uF8C1", "Thai unassigned byte: private use, as in Windows"},
    {1250, "\x8A", u"\u0160", "S with caron"},
    {1253, "\xC1\xAA", u"\u0391\uF8F9", "Greek Alpha; unassigned 0xAA"},
    {1254, "\xD0", u"\u011E", "G with breve"},
    {1255, "\xE0\xCA", u"\u05D0\u05BA", "Hebrew alef; holam haser, which iconv lacks"},
    {1256, "\xC7", u"\u0627", "Arabic alef"},
    {1257, "\xC0", u"\u0104", "A with ogonek"},
    {437, "\x80", u"\u00C7", "OEM C cedilla"},
    {10000, "\xBD", u"\u2126", "Mac Roman: Windows' ohm sign"},
    {932, "\x82\xA0", u"\u3042", "Hiragana a"},
    {932, "\xB1", u"\uFF71", "half-width katakana is a single byte"},
    {932, "a\x80", u"a\u0080", "single byte iconv lacks, Windows' value"},
    {936, "\xC4\xE3", u"\u4F60", "GBK ni"},
    {949, "\xB0\xA1", u"\uAC00", "Hangul ga"},
    {950, "\xA4\xA4", u"\u4E2D", "Big5 zhong"},
};

// One converter serves every row, so going from page to page between calls must not disturb the
// next result.
TEST(CodePage, DecodesWindowsValues) {
    IconvCodePageConverter converter;
    for (const auto& c : kDecodeCases) {
        // The text already there must survive: decode appends to its output and does not replace
        // it.
        std::u16string out = u">";
        EXPECT_TRUE(converter.decode(c.codePage, c.bytes, out)) << c.point;
        EXPECT_EQ(out, u">" + c.expected) << c.codePage << ": " << c.point;
    }
}

TEST(CodePage, SingleBytePagesDefineEveryByteOnce) {
    // A table typo shows as a duplicate or a '?' (the pages are one-to-one in Windows).
    for (int page : {437, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000}) {
        const char16_t* upper = singleByteUpperHalf(page);
        // Ends the test here when a page has no table, because the loop below reads through the
        // pointer.
        ASSERT_NE(upper, nullptr) << page;
        std::set<char16_t> seen;
        for (int i = 0; i < 128; ++i) {
            // Entry i stands for byte 0x80 + i. A '?' is 0x3F and an entry left out of the
            // initialiser is 0, so both fall below the bound.
            EXPECT_GE(upper[i], 0x80) << page << " byte " << (0x80 + i);
            seen.insert(upper[i]);
        }
        // Two bytes sharing a value would leave 127 or fewer in the set.
        EXPECT_EQ(seen.size(), 128u) << page;
    }
    // 932 has lead bytes, so 128 single values cannot describe it and the lookup answers null.
    EXPECT_EQ(singleByteUpperHalf(932), nullptr);
}

TEST(CodePage, RefusesWhatWindowsRefuses) {
    IconvCodePageConverter converter;
    struct Case { int codePage; std::string bytes; const char* point; };
    // In the first row two good letters come before the bad byte, so a decoder that appended as it
    // went would leave "ab" behind.
    const Case cases[] = {
        {932, "ab\x82", "lead byte at the end of the run"},
        {932, "\x82\x20", "lead byte with an invalid trail"},
        {949, "\xB0", "Korean lead byte alone"},
        {12345, "abc", "unknown code page"},
    };
    for (const auto& c : cases) {
        std::u16string out = u"kept";
        EXPECT_FALSE(converter.decode(c.codePage, c.bytes, out)) << c.point;
        EXPECT_EQ(out, u"kept") << c.point << ": nothing appended on failure";
    }
}

TEST(CodePage, FallbackTakesTheWholeRunToAnsiThenQuestionMarks) {
    IconvCodePageConverter westernSystem(1252);
    IconvCodePageConverter japaneseSystem(932);
    // The converter is held by reference, so both converters are declared before the cases and
    // outlive them.
    struct Case {
        const CodePageConverter& converter;
        int codePage;
        std::string bytes;
        std::u16string expected;
        const char* point;
    };
    // The run is never mixed from two pages: 82 A0 82 fails as 932 at its last byte, so the valid
    // pair before it is read as 1252 too. With 932 as the system page as well, "a\x82" fails twice
    // and even the plain a becomes '?'. Symbol bytes gain 0xF000, so B7 gives U+F0B7, while 0A
    // stays a line feed. The letter A is spelled \x41 because a hex escape would swallow a plain A
    // after \xB7.
    const Case cases[] = {
        {westernSystem, 932, "\x82\xA0", u"\u3042", "valid run: its own page"},
        {westernSystem, 932, "\x82\xA0\x82", u"\u201A\u00A0\u201A", "split lead byte: whole run as 1252"},
        {westernSystem, 4711, "\xE9", u"\u00E9", "unknown page: ANSI"},
        {japaneseSystem, 932, "a\x82", u"??", "ANSI fails as well: one '?' per byte"},
        {japaneseSystem, 1258, "\xD2", u"\u0309", "the system page plays no part when the page decodes"},
        {westernSystem, kSymbolCodePage, "\xB7\x41\x0A", u"\uF0B7\uF041\n", "symbol: private use, controls kept"},
        {westernSystem, 1252, "", u"", "empty run"},
    };
    for (const auto& c : cases) {
        std::u16string out;
        decodeWithFallback(c.converter, c.codePage, c.bytes, out);
        EXPECT_EQ(out, c.expected) << c.point;
    }
}

TEST(CodePage, CharsetsMapAsInWindows) {
    // Charset 0 is 1252 whatever the ANSI page is; 1 and the unknown 99 take the page passed in.
    const struct { int charset; int codePage; } cases[] = {
        {0, 1252}, {1, 874}, {2, kSymbolCodePage}, {77, 10000}, {128, 932}, {129, 949}, {130, 1361},
        {134, 936}, {136, 950}, {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
        {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {255, 437}, {99, 874},
    };
    for (const auto& c : cases) {
        // 874 as the ANSI page shows where the default set and unknown sets land.
        EXPECT_EQ(codePageForCharset(c.charset, 874), c.codePage) << "charset " << c.charset;
    }
}

// The ANSI page is just the fallback: the same converter still decodes 1258 when asked for it by
// number.
TEST(CodePage, SystemConverterOutsideWindowsIsWestern) {
    const CodePageConverter& converter = systemCodePageConverter();
    EXPECT_EQ(converter.ansiCodePage(), 1252);
    std::u16string out;
    EXPECT_TRUE(converter.decode(1258, "\xD2", out));
    EXPECT_EQ(out, u"\u0309");
}

}  // namespace
}  // namespace jov::richtext
