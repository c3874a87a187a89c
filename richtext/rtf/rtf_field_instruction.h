// The field instructions the reader acts on: HYPERLINK (the text of the result is a link), SYMBOL
// (a character in a named font) and SEQ (a numbered sequence, counted by the reader). Other fields
// simply show their result; PAGE, NUMPAGES, SECTIONPAGES and EQ without one show what a word
// processor computes for them on a view of one page.
#pragma once
#include <string>
#include <string_view>

#include "richtext/style/style_sheet.h"

namespace jov::richtext::rtf {

struct FieldInstruction {
    enum class Kind : unsigned char { Other, Hyperlink, Symbol, Sequence, PageNumber, Equation };
    // Sequence: \n the next number (the default), \c the current one again, \r N reset to N.
    enum class Step : unsigned char { Next, Current, Reset };
    Kind kind = Kind::Other;
    std::u16string target;    // Hyperlink: the address, "#name" for a \l bookmark
    char16_t character = 0;   // Symbol
    std::u16string fontName;  // Symbol: the \f font, empty when none
    std::u16string sequence;  // Sequence: its name, compared without regard to case
    Step step = Step::Next;
    int resetTo = 0;
    bool hidden = false;                   // \h: counts, shows nothing
    ListType numbering = ListType::Decimal;  // \* ARABIC, ALPHABETIC, alphabetic, ROMAN, roman
    std::u16string text;  // Equation: the text of its arguments, in reading order
    int raisePoints = 0;  // Equation: \upN raises, \doN lowers its text
};

// A hyperlink's long target is cut out of `instruction`: it may be most of a document.
FieldInstruction parseFieldInstruction(std::u16string instruction);

}  // namespace jov::richtext::rtf
