// The field instructions the reader acts on: HYPERLINK (the text of the result is a link) and
// SYMBOL (a character in a named font). Other fields simply show their result.
#pragma once
#include <string>
#include <string_view>

namespace jov::richtext {

struct FieldInstruction {
    enum class Kind : unsigned char { Other, Hyperlink, Symbol };
    Kind kind = Kind::Other;
    std::u16string target;    // Hyperlink: the address, "#name" for a \l bookmark
    char16_t character = 0;   // Symbol
    std::u16string fontName;  // Symbol: the \f font, empty when none
};

FieldInstruction parseFieldInstruction(std::u16string_view instruction);

}  // namespace jov::richtext
