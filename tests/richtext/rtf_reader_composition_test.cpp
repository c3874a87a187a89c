// The RTF reader composes Vietnamese text: code page 1258 decodes to base letters followed by
// combining tone marks, which the view must hold as precomposed letters (the form Unicode escapes
// carry), whichever way the document splits a letter from its marks.
#include <gtest/gtest.h>

#include "richtext/encoding/posix/iconv_code_page.h"
#include "rtf_reader_fixture.h"

namespace jov::richtext {
namespace {

using namespace rtf_fixture;

// Font 0 has the Vietnamese character set: its 8-bit text decodes through code page 1258.
std::string vietnamese(std::string_view body) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset163 Tahoma;}}"
           "{\\colortbl;\\red0\\green0\\blue255;}\\f0\\fs20 " + std::string(body) + "\\par}";
}

TEST(RtfReaderComposition, CodePage1258LettersAndMarksCompose) {
    // Bytes: e2 ca f4 are a/E/o with circumflex, e3 c3 a/A with breve, f5 d5 dd o/O/U with horn,
    // f0 d0 d/D with stroke; the tone marks are cc grave, ec acute, de tilde, d2 hook above and
    // f2 dot below.
    const struct {
        const char* body;
        const char* text;
        size_t items;
        const char* point;
    } kCases[] = {
        {"a\\'cc", "à", 1, "grave on a plain letter"},
        {"A\\'ec", "Á", 1, "acute on a capital"},
        {"o\\'de", "õ", 1, "tilde"},
        {"U\\'d2", "Ủ", 1, "hook above on a capital"},
        {"e\\'f2", "ẹ", 1, "dot below"},
        {"\\'e2\\'cc", "ầ", 1, "grave on a circumflex letter"},
        {"\\'ca\\'ec", "Ế", 1, "acute on a capital circumflex letter"},
        {"\\'f5\\'de", "ỡ", 1, "tilde on a horn letter"},
        {"\\'dd\\'d2", "Ử", 1, "hook above on a capital horn letter"},
        {"\\'ea\\'f2", "ệ", 1, "dot below under a circumflex: the marks take Unicode's order to compose"},
        {"\\'c3\\'f2", "Ặ", 1, "dot below under a breve"},
        {"Ph\\'e2\\'ccn m\\'ea\\'ccm", "Phần mềm", 1, "letters inside words"},
        {"\\'f0\\'ec", "đ\u0301", 1, "d with stroke has no form with an acute: the mark stays"},
        {"\\'ec\\'f0", "\u0301đ", 1, "a mark at the start of the text has no base and stays"},
        {"a\\par \\'ccb", "a|\u0300b", 2, "nor does a mark join the paragraph before"},
        {"\\u226?\\'cc", "ầ", 1, "a Unicode escape's letter takes the 8-bit mark after it"},
        {"a{\\'ec}", "á", 1, "a group of the same formatting between letter and mark"},
        {"Vi\\'ea{\\b \\'f2}t", "Việt", 1, "a bold mark joins its plain letter, which keeps its format"},
        {"Vi\\'ea\\cf1\\'f2t", "Việt", 2, "a colour change between letter and mark: the rest of the word is blue"},
        {"a{\\b \\'ec\\'f2x}", "ạ\u0301x", 2, "the dot below composes first; the acute after it has no form and stays"},
    };
    const int plainStyle = textItems(load(vietnamese("x")).doc)[0]->styleNo;
    for (const auto& c : kCases) {
        Loaded loaded = load(vietnamese(c.body));
        EXPECT_EQ(allText(loaded.doc), c.text) << c.point;
        auto items = textItems(loaded.doc);
        EXPECT_EQ(items.size(), c.items) << c.point;
        if (!items.empty()) {
            EXPECT_EQ(items[0]->styleNo, plainStyle) << c.point << ": the letter keeps its style";
        }
    }
}

// The same paragraph as a Vietnamese document carries it in code page 1258, and as Unicode escapes
// of the precomposed and of the decomposed letters.
constexpr const char* kTwins[] = {
    "Ph\\'e2\\'ccn m\\'ea\\'ccm k\\'ea\\'ec to\\'e1n. Tri\\'ccnh c\\'e0i \\'f0\\'e3\\'f2t \\'f0\\'ea\\'d2 d\\'f9ng ngay, "
    "{\\b \\'ddu ti\\'ean} \\'d5\\'d2 \\'c2\\'ecn \\'d0\\'f4\\'f2.",
    "Ph\\u7847?n m\\u7873?m k\\u7871? to\\u225?n. Tr\\u236?nh c\\u224?i \\u273?\\u7863?t \\u273?\\u7875? d\\u249?ng ngay, "
    "{\\b \\u431?u ti\\u234?n} \\u7902? \\u7844?n \\u272?\\u7897?.",
    "Ph\\u226?\\u768?n m\\u234?\\u768?m k\\u234?\\u769? to\\u225?n. Tri\\u768?nh c\\u224?i \\u273?\\u259?\\u803?t "
    "\\u273?\\u234?\\u777? d\\u249?ng ngay, {\\b \\u431?u ti\\u234?n} \\u416?\\u777? \\u194?\\u769?n \\u272?\\u244?\\u803?.",
};

TEST(RtfReaderComposition, CodePage1258DocumentEqualsItsUnicodeTwins) {
    Loaded expected = load(vietnamese(kTwins[1]));
    ASSERT_EQ(allText(expected.doc), "Phần mềm kế toán. Trình cài đặt để dùng ngay, Ưu tiên Ở Ấn Độ.");
    for (const char* twin : {kTwins[0], kTwins[2]}) {
        Loaded loaded = load(vietnamese(twin));
        EXPECT_EQ(loaded.doc.text, expected.doc.text) << twin;
        ASSERT_EQ(loaded.doc.items.size(), expected.doc.items.size()) << twin;
        for (size_t i = 0; i < loaded.doc.items.size(); ++i) {
            const Item &got = loaded.doc.items[i], &want = expected.doc.items[i];
            EXPECT_TRUE(got.kind == want.kind && got.styleNo == want.styleNo && got.paraNo == want.paraNo &&
                        got.flags == want.flags && got.textStart == want.textStart &&
                        got.textLength == want.textLength)
                << twin << ": item " << i;
        }
        EXPECT_EQ(loaded.sheet.textCount(), expected.sheet.textCount()) << twin;
    }
}

TEST(RtfReaderComposition, PlainTextComposes) {
    // A file without an RTF header decodes with the system's page: 1258 on a Vietnamese system.
    IconvCodePageConverter vietnameseSystem(1258);
    EXPECT_EQ(allText(load("Vi\xEA\xF2t", viewSetup().settings, vietnameseSystem).doc), "Việt");
}

}  // namespace
}  // namespace jov::richtext
