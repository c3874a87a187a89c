/*
 * Checks parseLayout, which reads a layout resource into a tree of LayoutObject, each with
 * properties and children, and returns an error that is true when the text is malformed. The tests
 * parse the main window's resource and look values up with child(), find() and helpers such as
 * integerOr. Then they go through tables of single values and of malformed texts, where each error
 * must carry a message, a line and a column counted from 1. The last tests cover the error's
 * description and the nesting limit.
 */
#include "forms/layout_resource.h"

#include <gtest/gtest.h>

#include "forms/layout_values.h"
#include "tests/forms/layout_files.h"

namespace jov::forms {
namespace {

// Wraps one property in an object so a value can be tested on its own.
std::string withProperty(std::string_view value) {
    return "object A: TA\n  P = " + std::string(value) + "\nend\n";
}

TEST(LayoutResource, ParsesTheMainWindow) {
    LayoutObject form;
    LayoutError error = parseLayout(mainWindowLayout(), form);
    ASSERT_FALSE(error) << error.describe();

    EXPECT_EQ(form.name, "Form2");
    EXPECT_EQ(form.className, "TForm2");
    EXPECT_EQ(form.line, 3);
    EXPECT_EQ(stringOr(form, "Caption"), u"Jovarel Setup");
    // The last argument is the fallback for a missing property. It differs from the expected
    // number, here and in the checks below, so a property that was lost cannot pass.
    EXPECT_EQ(integerOr(form, "ClientWidth", 0), 743);
    EXPECT_EQ(identifierOr(form, "OnCreate"), "FormCreate");
    // The pointer is checked with ASSERT first, which leaves the test at once; the next lines
    // would otherwise follow a null pointer.
    ASSERT_NE(form.find("BorderIcons"), nullptr);
    EXPECT_EQ(form.find("BorderIcons")->value.kind, LayoutValue::Kind::Set);
    EXPECT_TRUE(form.find("BorderIcons")->value.set.empty());
    // Only direct children are counted. The label and the button fetched below through the form
    // are neither of these two, so child() must search deeper levels as well.
    ASSERT_EQ(form.children.size(), 2u);  // the panel and the style sheet

    const LayoutObject* panel = form.child("AdvSmoothPanel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(colorOr(*panel, "Fill.ColorMirrorTo"), Color::fromRgb(0xC1C8F7));
    EXPECT_EQ(panel->children.size(), 6u);

    const LayoutObject* label = form.child("AdvSmoothLabel1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(stringOr(*label, "Caption.Text"), u"PH\u1EA6N M\u1EC0M K\u1EBE TO\u00C1N HCSN JOV 10.0");
    EXPECT_EQ(integerOr(*label, "Caption.Font.Height", 0), -20);
    EXPECT_EQ(colorOr(*label, "Caption.ColorStart"), Color::fromSystem(SystemColor::MenuHighlight));
    EXPECT_EQ(colorOr(*label, "Caption.ColorEnd"), Color::fromRgb(0x000080));

    const LayoutObject* exitButton = form.child("AdvGlassButton2");
    ASSERT_NE(exitButton, nullptr);
    EXPECT_EQ(stringOr(*exitButton, "Caption"), u"Tho\u00E1t");
    EXPECT_EQ(integerOr(*exitButton, "TabOrder", -1), 1);
    EXPECT_TRUE(hasSetMember(*exitButton, "Font.Style", "fsBold"));
    EXPECT_EQ(colorOr(*exitButton, "Font.Color"), Color::fromSystem(SystemColor::Desktop));
    EXPECT_EQ(identifierOr(*exitButton, "OnClick"), "AdvGlassButton2Click");
    EXPECT_TRUE(booleanOr(*exitButton, "ShowFocusRect", false));

    const LayoutObject* styles = form.child("RVStyle1");
    ASSERT_NE(styles, nullptr);
    // A collection that is missing gives null, while one written as "<>" gives an empty list. Both
    // lines are needed to tell the two apart.
    ASSERT_NE(itemsOf(*styles, "StyleTemplates"), nullptr);
    EXPECT_TRUE(itemsOf(*styles, "StyleTemplates")->empty());
    // The items are reached by pointer into the parsed tree, so the form must stay alive while
    // they are used.
    const auto* textStyles = itemsOf(*styles, "TextStyles");
    ASSERT_NE(textStyles, nullptr);
    // Checked with ASSERT because items 6 and 7 are indexed below without a bounds check.
    ASSERT_EQ(textStyles->size(), 12u);
    EXPECT_EQ(stringOr((*textStyles)[0], "StyleName"), u"Normal");
    EXPECT_EQ(integerOr((*textStyles)[7], "VShift", 0), -50);
    EXPECT_TRUE(hasSetMember((*textStyles)[6], "Protection", "rvprDoNotAutoSwitch"));
    ASSERT_EQ(itemsOf(*styles, "ParaStyles")->size(), 8u);
    EXPECT_EQ(colorOr((*itemsOf(*styles, "ParaStyles"))[6], "Background.Color"),
              Color::fromSystem(SystemColor::ActiveCaption));

    const auto* lists = itemsOf(*styles, "ListStyles");
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(lists->size(), 1u);
    // An item holds properties as an object does, so the same helpers work on it and a collection
    // can be followed into another one.
    const auto* levels = itemsOf((*lists)[0], "Levels");
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ(stringOr((*levels)[0], "FormatString"), u"\u00B7");
    EXPECT_EQ(integerOr((*lists)[0], "LstID", 0), 67387906);

    // The picture's bytes: a BMP file whose header states its own size.
    const auto* picture = bytesOf(*styles, "InvalidPicture.Data");
    ASSERT_NE(picture, nullptr);
    // Six bytes are the two of the signature and the four of the size, which are indexed next.
    ASSERT_GE(picture->size(), 6u);
    EXPECT_EQ((*picture)[0], 'B');
    EXPECT_EQ((*picture)[1], 'M');
    // The size is stored with its lowest byte first: 36 04 00 00 would be 0x36 + 0x04 * 256 =
    // 1078. The top byte is widened before the shift, since a value of 0x80 or more shifted by 24
    // does not fit an int.
    size_t declaredSize = (*picture)[2] | (*picture)[3] << 8 | (*picture)[4] << 16 | size_t((*picture)[5]) << 24;
    EXPECT_EQ(picture->size(), declaredSize);
}

// Cutting a resource anywhere before its final 'end' must give an error, never a crash, and the
// error must point inside the text. A fixture with every construct is cut at every byte; the main
// window's resource, which repeats them, at a stride (cutting it at every byte is slow under ASan).
void expectEveryCutFails(const std::string& text, size_t stride) {
    LayoutObject whole;
    // The whole text must parse first, otherwise the failures of the cut texts would prove
    // nothing. ASSERT only leaves this function, so the calling test goes on with its next
    // resource.
    ASSERT_FALSE(parseLayout(text, whole));
    // The last "end" closes the root object. Any cut that keeps less than all three of its letters
    // leaves that object open, so an error is certain.
    size_t finalEnd = text.rfind("end");
    ASSERT_NE(finalEnd, std::string::npos);
    // The highest line an error may name: one more than the number of line feeds, because an error
    // at the end of a text that closes with a line feed lies on the empty line after it.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    std::vector<size_t> cuts;
    for (size_t length = 0; length < finalEnd; length += stride) cuts.push_back(length);
    // These three cuts leave none, one or two letters of the final "end". They are added
    // separately because a stride above 1 could step over them.
    for (size_t length = finalEnd; length < finalEnd + 3; ++length) cuts.push_back(length);
    for (size_t length : cuts) {
        LayoutObject root;
        // The view shortens the text without copying it, so the parser has to respect the view's
        // length: the bytes behind the cut are still there in memory.
        LayoutError error = parseLayout(std::string_view(text).substr(0, length), root);
        ASSERT_TRUE(error) << "a resource cut to " << length << " bytes was accepted";
        ASSERT_GE(error.line, 1);
        ASSERT_LE(error.line, lines);
        ASSERT_GE(error.column, 1);
    }
}

TEST(LayoutResource, EveryTruncationFails) {
    // The stride of 1 tries every length from 0, the empty text, up to the final "end".
    expectEveryCutFails(readFile(JOV_TEST_DATA_DIR "/layout/every-construct.layout"), 1);
    expectEveryCutFails(mainWindowLayout(), 37);
}

// A row sets only the fields that its kind of value uses. The others keep their defaults, which
// are compared as well, so a parsed number must leave the text, identifier, set and bytes empty.
struct ValueCase {
    const char* note;
    const char* value;
    LayoutValue::Kind kind;
    // Holds the colours too, as 0xRRGGBB: "#C4CAF7" is expected as 0xC4CAF7.
    int64_t integer = 0;
    std::u16string text = {};
    std::string identifier = {};
    std::vector<std::string> set = {};
    std::vector<uint8_t> bytes = {};
};

TEST(LayoutResource, ReadsEachKindOfValue) {
    using Kind = LayoutValue::Kind;
    // After '#', six hexadecimal digits make a colour even when they are all decimal, as in
    // "#000080", while "#65535" with five is a character code. A minus applies to hexadecimal too:
    // -$1a is -(16 + 10) = -26. The smallest integer has a magnitude one above the largest, so it
    // is in range only together with its sign.
    const ValueCase cases[] = {
        {"quoted string", "'Jovarel Setup'", Kind::String, 0, u"Jovarel Setup"},
        {"doubled quote", "'it''s'", Kind::String, 0, u"it's"},
        {"empty string", "''", Kind::String, 0, u""},
        {"character code between quoted parts", "'abc'#183'def'", Kind::String, 0, u"abc\u00B7def"},
        {"character codes alone", "#65#66", Kind::String, 0, u"AB"},
        {"largest character code", "#65535", Kind::String, 0, u"\uFFFF"},
        {"parts joined by '+' across lines", "'ab' +\n    'cd'+#33", Kind::String, 0, u"abcd!"},
        {"UTF-8 to UTF-16", "'Tho\xC3\xA1t'", Kind::String, 0, u"Tho\u00E1t"},
        {"outside the BMP: a surrogate pair", "'\xF0\x9F\x98\x80'", Kind::String, 0, u"\U0001F600"},
        {"'//' inside a string is text", "'a//b'", Kind::String, 0, u"a//b"},
        {"integer", "743", Kind::Integer, 743},
        {"negative integer", "-20", Kind::Integer, -20},
        {"explicit plus", "+7", Kind::Integer, 7},
        {"hexadecimal", "$FF", Kind::Integer, 255},
        {"negative hexadecimal", "-$1a", Kind::Integer, -26},
        {"largest integer", "9223372036854775807", Kind::Integer, INT64_MAX},
        {"smallest integer", "-9223372036854775808", Kind::Integer, INT64_MIN},
        {"colour", "#C4CAF7", Kind::Color, 0xC4CAF7},
        {"six decimal digits make a colour", "#000080", Kind::Color, 0x000080},
        {"identifier", "clNavy", Kind::Identifier, 0, u"", "clNavy"},
        {"dotted identifier with underscore", "Form2.DEFAULT_CHARSET", Kind::Identifier, 0, u"",
         "Form2.DEFAULT_CHARSET"},
        {"empty set", "[]", Kind::Set},
        {"set", "[fsBold, fsItalic]", Kind::Set, 0, u"", "", {"fsBold", "fsItalic"}},
        {"set across lines", "[\n a,\n b ]", Kind::Set, 0, u"", "", {"a", "b"}},
        {"empty collection", "<>", Kind::Collection},
        {"binary across lines, any case", "{0A0b\n   0C}", Kind::Binary, 0, u"", "", {}, {0x0A, 0x0B, 0x0C}},
        {"empty binary", "{}", Kind::Binary},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.note);
        LayoutObject root;
        LayoutError error = parseLayout(withProperty(c.value), root);
        ASSERT_FALSE(error) << error.describe();
        // Exactly one property must come out: a value that was split in two would show here, and
        // the next line needs an element at index 0.
        ASSERT_EQ(root.properties.size(), 1u);
        const LayoutValue& value = root.properties[0].value;
        EXPECT_EQ(value.kind, c.kind);
        EXPECT_EQ(value.integer, c.integer);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.identifier, c.identifier);
        EXPECT_EQ(value.set, c.set);
        EXPECT_EQ(value.bytes, c.bytes);
    }
}

TEST(LayoutResource, ReadsNestingCommentsAndLineEnds) {
    LayoutObject root;
    // The file is read in binary mode, so its line ends reach the parser as they are stored; the
    // line numbers checked below depend on how those are counted.
    LayoutError error = parseLayout(readFile(JOV_TEST_DATA_DIR "/layout/nesting-comments-crlf.layout"), root);
    ASSERT_FALSE(error) << error.describe();

    EXPECT_EQ(root.name, "Outer");
    ASSERT_EQ(root.properties.size(), 3u);
    EXPECT_EQ(root.properties[0].name, "Caption.Font.Name");
    EXPECT_EQ(root.properties[0].line, 4);
    EXPECT_EQ(integerOr(root, "Width", 0), 20) << "a repeated property: the later setting wins";

    ASSERT_NE(root.child("Inner"), nullptr);
    EXPECT_EQ(root.child("Inner")->line, 7);
    // Depth-first: the grandchild comes before the second child of the same name.
    ASSERT_NE(root.child("Twin"), nullptr);
    EXPECT_EQ(root.child("Twin")->className, "TDeep");
    EXPECT_EQ(root.child("Missing"), nullptr);

    const auto* items = itemsOf(*root.child("Inner"), "Items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 2u);
    // An item without properties still counts as an item, so the position of the second one does
    // not shift.
    EXPECT_TRUE((*items)[0].properties.empty());
    // A property name with a full stop is looked up as one whole name, also when its value is a
    // collection.
    const auto* inner = itemsOf((*items)[1], "Sub.Items");
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->size(), 1u);
    EXPECT_EQ(stringOr((*inner)[0], "Name"), u"x");
}

struct ErrorCase {
    const char* note;
    // A std::string rather than a C string, since one row holds a NUL byte and another builds a
    // text of 5000 digits.
    std::string text;
    const char* message;  // a part of the expected message
    // Both count from 1. An error at the end of the text has the column just after the last
    // character: "  X =" has five, so the missing value is reported at column 6.
    int line, column;
};

TEST(LayoutResource, ReportsMalformedInputWithItsPlace) {
    // The place depends on the error. An unterminated string, binary or collection is reported
    // where it opens and a number out of range at its first character, sign included; a missing
    // token is reported where it was expected, which may be on the next line. An 'end' closes the
    // innermost object, so in "missing end of a child" it closes B and the error names A. Seven
    // digits after '#' are not taken as a colour, so that row fails as a character code.
    const ErrorCase cases[] = {
        {"empty input", "", "expected 'object'", 1, 1},
        {"only a comment", "// nothing\n", "expected 'object'", 2, 1},
        {"no object keyword", "thing A: T\nend", "expected 'object'", 1, 1},
        {"no object name", "object : T\nend", "expected an object name", 1, 8},
        {"no colon", "object A T\nend", "expected ':'", 1, 10},
        {"no class name", "object A: 5\nend", "expected a class name", 1, 11},
        {"missing '='", "object A: T\n  Caption 'x'\nend", "expected '=' after property name", 2, 11},
        {"truncated after '='", "object A: T\n  X =", "expected a value", 2, 6},
        {"value missing before the next line", "object A: T\n  X =\nend", "expected a value", 3, 1},
        {"missing end", "object A: T\n  X = 1\n", "'end' of object 'A' (line 1) is missing", 3, 1},
        {"missing end of a child", "object A: T\n object B: T\nend", "'end' of object 'A'", 3, 4},
        {"text after the final end", "object A: T\nend\nend", "unexpected text after the final 'end'", 3, 1},
        {"second root object", "object A: T\nend\nobject B: T\nend", "unexpected text", 3, 1},
        {"unexpected character", "object A: T\n  X = /\nend", "expected a value", 2, 7},
        {"property name starting with a digit", "object A: T\n  1X = 1\nend", "expected a property name", 2, 3},
        {"unterminated string", "object A: T\n  X = 'abc\nend", "unterminated string", 2, 7},
        {"unterminated string at the end", "object A: T\n  X = 'abc", "unterminated string", 2, 7},
        {"doubled quote at the end", "object A: T\n  X = 'ab''", "unterminated string", 2, 7},
        {"column counts characters, not bytes", "object A: T\n X = '\xE1\xBA\xA7\xE1\xBA\xA7' 5\nend",
         "expected a property name", 2, 11},
        {"cut UTF-8 sequence", "object A: T\n X = 'a\xC3'\nend", "invalid UTF-8", 2, 8},
        {"UTF-8 cut by the end", "object A: T\n X = '\xE1\x80", "invalid UTF-8", 2, 7},
        {"overlong UTF-8", "object A: T\n X = '\xC0\xAF'\nend", "invalid UTF-8", 2, 7},
        {"UTF-8 surrogate", "object A: T\n X = '\xED\xA0\x80'\nend", "invalid UTF-8", 2, 7},
        {"UTF-8 above U+10FFFF", "object A: T\n X = '\xF4\x90\x80\x80'\nend", "invalid UTF-8", 2, 7},
        {"stray continuation byte", "object A: T\n X = '\x80'\nend", "invalid UTF-8", 2, 7},
        {"character code too large", "object A: T\n X = 'a'#65536\nend", "character code above 65535", 2, 9},
        {"character code without digits", "object A: T\n X = 'a'#\nend", "expected a decimal character code", 2, 10},
        {"character code followed by letters", "object A: T\n X = #12x\nend", "malformed character code", 2, 9},
        {"'+' without a string", "object A: T\n X = 'a' + 1\nend", "expected a string after '+'", 2, 12},
        {"integer too large", "object A: T\n X = 9223372036854775808\nend", "integer out of range", 2, 6},
        {"integer too small", "object A: T\n X = -9223372036854775809\nend", "integer out of range", 2, 6},
        {"hexadecimal too large", "object A: T\n X = $8000000000000000\nend", "integer out of range", 2, 6},
        {"huge integer", "object A: T\n X = " + std::string(5000, '9') + "\nend", "integer out of range", 2, 6},
        {"sign alone", "object A: T\n X = -\nend", "expected digits", 2, 7},
        {"dollar alone", "object A: T\n X = $\nend", "expected hexadecimal digits", 2, 7},
        {"number followed by letters", "object A: T\n X = 12abc\nend", "malformed number", 2, 8},
        {"fraction", "object A: T\n X = 1.5\nend", "malformed number", 2, 7},
        {"colour with seven digits", "object A: T\n X = #C4CAF70\nend", "expected a decimal character code", 2, 7},
        {"set without comma", "object A: T\n X = [a b]\nend", "expected ',' or ']'", 2, 9},
        {"set with a trailing comma", "object A: T\n X = [a,]\nend", "expected a set member name", 2, 9},
        {"unterminated set", "object A: T\n X = [a", "expected ',' or ']'", 2, 8},
        {"collection without item", "object A: T\n X = < foo end>\nend", "expected 'item' or '>'", 2, 8},
        {"unterminated collection", "object A: T\n X = <", "unterminated collection", 2, 6},
        {"item without end", "object A: T\n X = <item\n  Y = 1\n", "'end' of an item is missing", 2, 6},
        {"object inside an item", "object A: T\n X = <item\n  object B: T\nend>\nend", "expected '='", 3, 10},
        {"odd binary digits", "object A: T\n X = {ABC}\nend", "odd number of hexadecimal digits", 2, 10},
        {"non-hex in binary", "object A: T\n X = {AG}\nend", "invalid character in binary data", 2, 8},
        {"unterminated binary", "object A: T\n X = {AB\n CD\n", "unterminated binary data", 2, 6},
        {"NUL byte", std::string("object A: T\n X = \0\nend", 22), "expected a value", 2, 6},
    };
    // The rows are independent: each gets its own root, so nothing a failed parse may leave there
    // reaches the next.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.note);
        LayoutObject root;
        LayoutError error = parseLayout(c.text, root);
        ASSERT_TRUE(error) << "accepted";
        // Only a part of the message is compared, so a row need not repeat details such as the
        // name and line of the object concerned.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        EXPECT_EQ(error.line, c.line) << error.describe();
        EXPECT_EQ(error.column, c.column) << error.describe();
    }
}

TEST(LayoutResource, DescribesAnErrorWithItsPlace) {
    LayoutObject root;
    LayoutError error = parseLayout("object A: T\n  Caption 'x'\nend", root);
    // Two blanks, the seven letters of Caption and one more blank take up ten columns, so the
    // quote found in place of '=' is at column 11.
    EXPECT_EQ(error.describe(), "line 2, column 11: expected '=' after property name");
}

// Objects and collections count together toward the nesting limit; far deeper input must fail
// quickly without exhausting the stack.
TEST(LayoutResource, LimitsNesting) {
    // Each object opens on its own line, so the object at depth n stands on line n. The place
    // check at the end of this test relies on that.
    auto nestedObjects = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "object A: T\n";
        for (int i = 0; i < levels; ++i) text += "end\n";
        return text;
    };
    auto nestedCollections = [](int levels) {  // inside one object
        std::string text = "object A: T\n";
        for (int i = 0; i < levels; ++i) text += "X = <item\n";
        for (int i = 0; i < levels; ++i) text += "end>\n";
        return text + "end\n";
    };
    LayoutObject root;
    EXPECT_FALSE(parseLayout(nestedObjects(kMaxLayoutDepth), root));
    // One collection fewer than the limit, because the object around them takes up a level: 63
    // collections and 1 object make 64.
    EXPECT_FALSE(parseLayout(nestedCollections(kMaxLayoutDepth - 1), root));

    // The first two texts are one level too deep, the last two 200000 levels or more. A parser
    // that called itself for every level before checking the limit could run out of stack on
    // those.
    for (const std::string& text : {nestedObjects(kMaxLayoutDepth + 1), nestedCollections(kMaxLayoutDepth),
                                    nestedObjects(200000), nestedCollections(200000)}) {
        LayoutObject deep;
        LayoutError error = parseLayout(text, deep);
        ASSERT_TRUE(error);
        // The number is written out here, so a change of kMaxLayoutDepth needs this text changed
        // too.
        EXPECT_NE(error.message.find("nesting deeper than 64 levels"), std::string::npos) << error.message;
        EXPECT_EQ(error.line, kMaxLayoutDepth + 1);
    }
}

}  // namespace
}  // namespace jov::forms
