// The tokenizer alone: parameters, delimiters, escapes and \bin, including the hostile forms.
#include "richtext/rtf/rtf_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::richtext::rtf {
namespace {

std::string describe(std::string_view input) {
    RtfTokenizer tokenizer(input);
    std::string out;
    for (;;) {
        Token t = tokenizer.next();
        if (!out.empty()) out += ' ';
        switch (t.kind) {
        case TokenKind::GroupOpen: out += '{'; break;
        case TokenKind::GroupClose: out += '}'; break;
        case TokenKind::ControlWord:
            out += "\\" + std::string(t.name) + (t.hasParam ? std::to_string(t.param) : "");
            break;
        case TokenKind::ControlSymbol: out += std::string("sym:") + (t.symbol == '\n' ? 'N' : t.symbol); break;
        case TokenKind::HexByte: out += "hex:" + std::to_string(t.param); break;
        case TokenKind::Binary: out += "bin:" + std::string(t.text); break;
        case TokenKind::Text: out += "'" + std::string(t.text) + "'"; break;
        case TokenKind::BadHex: out += "BADHEX"; return out;
        case TokenKind::End: out += "END"; return out;
        }
    }
}

TEST(RtfTokenizer, SplitsTheSyntax) {
    const struct {
        const char* input;
        const char* tokens;
    } kCases[] = {
        {"{\\b bold}", "{ \\b 'bold' } END"},                             // the space ends the word
        {"\\fs24  two", "\\fs24 ' two' END"},                             // only one space is eaten
        {"\\li-360\\fi-x", "\\li-360 \\fi '-x' END"},                     // '-' only before a digit
        {"a\r\nb\\\r\nc", "'a' 'b' sym:N 'c' END"},                       // raw line ends are no text
        {"\\'e9\\'FF\\{\\}\\\\", "hex:233 hex:255 sym:{ sym:} sym:\\ END"},
        {"\\u-3913?", "\\u-3913 '?' END"},
        {"\\bin3 {}}x", "bin:{}} 'x' END"},                                // \bin data may hold braces
        {"\\bin99 ab", "bin:ab END"},                                      // longer than the input
        {"\\bin-5 ab", "bin: 'ab' END"},
        {"\\fs99999999999999999999", "\\fs2147483647 END"},               // clamped, no overflow
        {"\\fs-99999999999999999999", "\\fs-2147483648 END"},
        {"\\'4", "BADHEX"},
        {"\\'zz", "BADHEX"},
        {"abc\\", "'abc' sym:\\ END"},                                     // a lone backslash at the end
    };
    for (const auto& c : kCases) EXPECT_EQ(describe(c.input), c.tokens) << c.input;
}

}  // namespace
}  // namespace jov::richtext::rtf
