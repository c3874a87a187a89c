#include "richtext/rtf/rtf_tokenizer.h"

#include "common/hex_digit.h"

#include <array>
#include <limits>

namespace jov::richtext::rtf {

namespace {

// Bytes that end a run of text.
constexpr std::array<bool, 256> kStopsText = [] {
    std::array<bool, 256> table{};
    table['\\'] = table['{'] = table['}'] = table['\r'] = table['\n'] = true;
    return table;
}();

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Token RtfTokenizer::next() {
    const size_t size = input_.size();
    // Raw line ends are not text in RTF; skip them between tokens.
    while (pos_ < size && (input_[pos_] == '\r' || input_[pos_] == '\n')) ++pos_;
    Token token;
    token.offset = pos_;
    if (pos_ >= size) return token;  // End

    const char c = input_[pos_];
    if (c == '{') {
        ++pos_;
        token.kind = TokenKind::GroupOpen;
        return token;
    }
    if (c == '}') {
        ++pos_;
        token.kind = TokenKind::GroupClose;
        return token;
    }
    if (c != '\\') {
        size_t end = pos_ + 1;
        while (end < size && !kStopsText[uint8_t(input_[end])]) ++end;
        token.kind = TokenKind::Text;
        token.text = input_.substr(pos_, end - pos_);
        pos_ = end;
        return token;
    }

    // A backslash: control word, control symbol or hexadecimal escape.
    ++pos_;
    if (pos_ >= size) {  // a lone backslash at the very end
        token.kind = TokenKind::ControlSymbol;
        token.symbol = '\\';
        return token;
    }
    const char first = input_[pos_];
    if (!isLetter(first)) {
        ++pos_;
        if (first == '\'') {
            int high = pos_ < size ? hexDigitValue(input_[pos_]) : -1;
            int low = pos_ + 1 < size ? hexDigitValue(input_[pos_ + 1]) : -1;
            if (high < 0 || low < 0) {
                token.kind = TokenKind::BadHex;
                return token;
            }
            pos_ += 2;
            token.kind = TokenKind::HexByte;
            token.param = high * 16 + low;
            return token;
        }
        token.kind = TokenKind::ControlSymbol;
        token.symbol = first == '\r' ? '\n' : first;  // "\<CR>" and "\<LF>" both mean \par
        return token;
    }

    size_t nameStart = pos_;
    while (pos_ < size && isLetter(input_[pos_])) ++pos_;
    token.kind = TokenKind::ControlWord;
    token.name = input_.substr(nameStart, pos_ - nameStart);
    bool negative = pos_ + 1 < size && input_[pos_] == '-' && isDigit(input_[pos_ + 1]);
    if (negative) ++pos_;
    if (pos_ < size && isDigit(input_[pos_])) {
        // Accumulate in 64 bits and saturate, so absurd parameters clamp instead of overflowing.
        int64_t value = 0;
        constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
        while (pos_ < size && isDigit(input_[pos_])) {
            if (value < kLimit) value = value * 10 + (input_[pos_] - '0');
            ++pos_;
        }
        if (value > kLimit) value = kLimit;
        value = negative ? -value : std::min<int64_t>(value, kLimit - 1);
        token.hasParam = true;
        token.param = int32_t(value);
    }
    if (pos_ < size && input_[pos_] == ' ') ++pos_;  // the delimiting space belongs to the word

    if (token.name == "bin") {
        // \bin N: the next N bytes are data, whatever they contain.
        size_t count = token.hasParam && token.param > 0 ? size_t(token.param) : 0;
        if (count > size - pos_) count = size - pos_;
        token.kind = TokenKind::Binary;
        token.text = input_.substr(pos_, count);
        pos_ += count;
    }
    return token;
}

}  // namespace jov::richtext::rtf
