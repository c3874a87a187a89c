// Splits RTF bytes into tokens: group braces, control words with their optional parameter,
// control symbols, hexadecimal escapes, \bin data and runs of plain text. It knows nothing of
// documents; the reader decides what each token means.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jov::richtext::rtf {

enum class TokenKind : uint8_t {
    GroupOpen,
    GroupClose,
    ControlWord,    // name, and param when hasParam
    ControlSymbol,  // symbol: the character after the backslash ('~', '*', '{', '\n', ...)
    HexByte,        // \'hh: param is the byte
    Binary,         // \bin N: text holds the N bytes (fewer when the input ends first)
    Text,           // text: bytes of plain text, without CR and LF
    End,
    BadHex,         // \' not followed by two hexadecimal digits
};

struct Token {
    TokenKind kind = TokenKind::End;
    bool hasParam = false;
    char symbol = 0;
    int32_t param = 0;      // clamped to int32's range
    std::string_view name;  // ControlWord
    std::string_view text;  // Text, Binary
    size_t offset = 0;      // where the token starts in the input
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view input) : input_(input) {}

    Token next();
    size_t offset() const { return pos_; }
    std::string_view rest() const { return input_.substr(pos_); }

private:
    std::string_view input_;
    size_t pos_ = 0;
};

}  // namespace jov::richtext::rtf
