/*
 * Turns the text of a field instruction into a FieldInstruction that says what the field is and
 * holds its arguments. The instruction is first split into words; the first one, compared without
 * regard to case, picks the branch that reads the rest. Equations go back to the raw text instead,
 * since their parentheses and commas do not follow the word rules. The words are views into the
 * instruction string, so that string must stay in place and unchanged for as long as they are
 * read. An instruction that is empty or not recognised gives a default FieldInstruction.
 */
#include "richtext/rtf/rtf_field_instruction.h"

#include <algorithm>
#include <vector>

namespace jov::richtext::rtf {

namespace {

// Splits like Word's field syntax: whitespace separates words, quotes group them, backslash
// switches stand alone ("\l"), and "\\" inside quotes is a backslash. The words are views into
// `text`, where a quoted word's "\\" is made one backslash in place.
std::vector<std::u16string_view> splitWords(std::u16string& text) {
    std::vector<std::u16string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        // For a quoted word both `start` and `end` begin after the quote, so "" yields an empty
        // word rather than none.
        const size_t start = c == u'"' ? ++i : i;
        size_t end = start;
        if (c == u'"') {
            for (; i < text.size() && text[i] != u'"'; ++i) {
                // `i` reads and `end` writes. Since `end` never passes `i`, closing the gap left
                // by a dropped backslash cannot overwrite text still to be read: a\\b in quotes
                // becomes a\b.
                if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\') ++i;
                text[end++] = text[i];
            }
            ++i;
        } else {
            while (i < text.size() && text[i] != u' ' && text[i] != u'\t' && text[i] != u'"') ++i;
            end = i;
        }
        words.push_back(std::u16string_view(text).substr(start, end - start));
        if (words.size() > 64) break;  // a field never needs more; bounds the work on junk
    }
    return words;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool equalNoCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t c = a[i] >= u'a' && a[i] <= u'z' ? char16_t(a[i] - 32) : a[i];
        char d = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (c != char16_t(d)) return false;
    }
    return true;
}

// The number formats of a \* switch; the case of the word gives the case of letters and numerals.
bool parseNumbering(std::u16string_view word, ListType& numbering) {
    // Only the first letter decides the case: "roman" gives LowerRoman, "Roman" and "ROMAN" give
    // UpperRoman. An unknown word leaves `numbering` as it was.
    if (equalNoCase(word, "ARABIC")) numbering = ListType::Decimal;
    else if (equalNoCase(word, "ALPHABETIC")) numbering = word[0] == u'A' ? ListType::UpperAlpha : ListType::LowerAlpha;
    else if (equalNoCase(word, "ROMAN")) numbering = word[0] == u'R' ? ListType::UpperRoman : ListType::LowerRoman;
    else return false;
    return true;
}

// Reads decimal, or hexadecimal after 0x: "65" and "0x41" both give 65. The whole word must be
// digits; on failure `value` may hold a partial result, so use it only when this returns true.
bool parseNumber(std::u16string_view text, unsigned& value) {
    unsigned base = 10;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    value = 0;
    for (char16_t c : text) {
        unsigned digit;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        else return false;
        value = value * base + digit;
        // Tested after each digit, so the next multiplication starts from at most 0xFFFF and
        // cannot overflow.
        if (value > 0xFFFF) return false;
    }
    return true;
}

// An EQ field's arguments: its switches (\s \up5 \do5 \f \r ...) and the parentheses and commas
// that group its arguments go; the text inside, and characters escaped by a backslash, stay.
void parseEquation(std::u16string_view rest, FieldInstruction& field) {
    int depth = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char16_t c = rest[i];
        if (c == u'\\' && i + 1 < rest.size()) {
            const char16_t next = rest[i + 1];
            const bool letter = (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z');
            // An escaped parenthesis or comma is text, so it is taken here before the branches
            // below can treat it as grouping.
            if (!letter) {
                field.text.push_back(next);
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < rest.size() && ((rest[end] | 0x20) >= u'a' && (rest[end] | 0x20) <= u'z')) ++end;
            const std::u16string_view name = rest.substr(i + 1, end - i - 1);
            // The cap of 1000 is applied at each digit, which keeps a long run of digits from
            // overflowing.
            int number = 0;
            while (end < rest.size() && rest[end] >= u'0' && rest[end] <= u'9')
                number = std::min(number * 10 + (rest[end++] - u'0'), 1000);
            if (equalNoCase(name, "UP")) field.raisePoints = number;
            else if (equalNoCase(name, "DO")) field.raisePoints = -number;
            // The loop's own increment then lands on the first character after the switch.
            i = end - 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // Held at zero so that a stray closing parenthesis does not upset the depth of later
            // groups.
            depth = std::max(0, depth - 1);
        } else if (c != u',' && (depth > 0 || (c != u' ' && c != u'\t'))) {
            // Blanks count as text only inside parentheses; outside they merely separate switches.
            field.text.push_back(c);
        }
    }
}

}  // namespace

// Takes its own copy of the instruction because splitting edits it in place and a long link target
// is moved out of it.
FieldInstruction parseFieldInstruction(std::u16string instruction) {
    FieldInstruction field;
    const std::vector<std::u16string_view> words = splitWords(instruction);
    if (words.empty()) return field;
    if (equalNoCase(words[0], "HYPERLINK")) {
        field.kind = FieldInstruction::Kind::Hyperlink;
        std::u16string_view address;
        std::u16string bookmarks;
        for (size_t i = 1; i < words.size(); ++i) {
            const std::u16string_view word = words[i];
            if (word.size() == 2 && word[0] == u'\\') {
                char16_t option = word[1];
                // These switches take an argument, which is skipped so that it is not mistaken for
                // the address. Only that of \l is kept: "a.htm" \l "top" becomes a.htm#top.
                if (i + 1 < words.size() && (option == u'l' || option == u'o' || option == u't')) {
                    if (option == u'l') bookmarks.append(u"#").append(words[i + 1]);
                    ++i;
                }
                continue;
            }
            // The first plain word is the address; once a bookmark has been seen, later words no
            // longer count.
            if (address.empty() && bookmarks.empty()) address = word;
        }
        // A target may be most of the input: a long one is cut out of the instruction, not copied.
        if (address.size() > 4096) {
            // Position and length are taken before erasing, and the tail goes first so that `at`
            // still holds. Afterwards `address` and `words` must not be used; `bookmarks` is a
            // separate string and survives.
            const size_t at = size_t(address.data() - instruction.data()), length = address.size();
            instruction.erase(at + length);
            instruction.erase(0, at);
            field.target = std::move(instruction);
        } else {
            field.target = address;
        }
        field.target += bookmarks;
    } else if (equalNoCase(words[0], "SYMBOL") && words.size() > 1) {
        unsigned code = 0;
        // Returns before `kind` is set, so a symbol without a readable code stays a default field.
        if (!parseNumber(words[1], code)) return field;
        field.kind = FieldInstruction::Kind::Symbol;
        field.character = char16_t(code);
        for (size_t i = 2; i + 1 < words.size(); ++i)
            if (words[i] == u"\\f") field.fontName = words[i + 1];
    } else if (equalNoCase(words[0], "PAGE") || equalNoCase(words[0], "NUMPAGES") ||
               equalNoCase(words[0], "SECTIONPAGES")) {
        field.kind = FieldInstruction::Kind::PageNumber;
        // Stops one word early because the format follows its switch. Words that name no known
        // format change nothing.
        for (size_t i = 1; i + 1 < words.size(); ++i)
            if (words[i] == u"\\*") parseNumbering(words[i + 1], field.numbering);
    } else if (equalNoCase(words[0], "EQ")) {
        field.kind = FieldInstruction::Kind::Equation;
        // The first word is known to be the two letters EQ, so the arguments begin two characters
        // after it.
        const size_t at = instruction.find_first_not_of(u" \t\r\n");
        parseEquation(instruction.substr(at + 2), field);
    } else if (equalNoCase(words[0], "SEQ") && words.size() > 1 && !words[1].starts_with(u'\\')) {
        // Reached only when a name follows; if a switch stands in its place, the field stays a
        // default one.
        field.kind = FieldInstruction::Kind::Sequence;
        field.sequence = words[1];
        for (size_t i = 2; i < words.size(); ++i) {
            const std::u16string_view word = words[i];
            const bool hasArgument = i + 1 < words.size();
            unsigned number = 0;
            if (word == u"\\c") field.step = FieldInstruction::Step::Current;
            else if (word == u"\\n") field.step = FieldInstruction::Step::Next;
            else if (word == u"\\h") field.hidden = true;
            else if (word == u"\\r" && hasArgument && parseNumber(words[i + 1], number)) {
                // SEQ Figure \r 3 gives Reset with resetTo 3. If the number cannot be read, \r is
                // ignored and the next word is examined on its own.
                field.step = FieldInstruction::Step::Reset;
                field.resetTo = int(number);
                ++i;
            } else if (word == u"\\*" && hasArgument) {
                parseNumbering(words[++i], field.numbering);
            } else if (word == u"\\s" && hasArgument) {
                ++i;  // restart at a heading level: headings are not counted here
            }
        }
    }
    return field;
}

}  // namespace jov::richtext::rtf
