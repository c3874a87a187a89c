/*
 * Reads the text form of a layout into a tree of objects, properties and values, by recursive
 * descent in one pass. Each parse method starts at the first character of its construct, except
 * parseObject, which starts after its keyword, and leaves here_ just past what it read. All of
 * them share here_, the nesting depth and one error; a false result means the error is set and the
 * callers stop at once. The lookups at the end search the finished tree by name.
 */
#include "forms/layout_resource.h"

#include "common/hex_digit.h"
#include "common/utf8.h"

#include <limits>
#include <utility>

namespace jov::forms {

namespace {

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only `word` is folded, and only its ASCII letters, so `keyword` must be given in lower case.
bool equalsKeyword(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != keyword[i]) return false;
    }
    return true;
}

// A place in the text, kept so an error can point back at where a construct began.
struct Mark {
    size_t pos = 0;
    int line = 1;
    // Offset of the line's first byte, from which fail counts the column.
    size_t lineStart = 0;
};

class Parser {
public:
    // Keeps a view, so the text must outlive the parser.
    explicit Parser(std::string_view text) : text_(text) {}

    LayoutError parse(LayoutObject& root) {
        // A UTF-8 byte order mark is stepped over, and lineStart moves with it so that the first
        // character after it is column 1.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") here_.pos = here_.lineStart = 3;
        skipSpace();
        std::string keyword;
        Mark start = here_;
        if (!readName(keyword, false) || !equalsKeyword(keyword, "object"))
            fail(start, "expected 'object' at the start of the resource");
        else if (parseObject(root, start)) {
            skipSpace();
            if (!atEnd()) fail(here_, "unexpected text after the final 'end'");
        }
        return std::move(error_);
    }

private:
    std::string_view text_;
    Mark here_;
    // Objects and collections under way, counted together against kMaxLayoutDepth.
    int depth_ = 0;
    LayoutError error_;

    bool atEnd() const { return here_.pos >= text_.size(); }
    char peek(size_t ahead = 0) const {
        size_t i = here_.pos + ahead;
        // The null past the end matches no character of the syntax, so callers may look ahead
        // without a bounds check. A null in the text looks the same, which is why the end itself
        // is tested with atEnd.
        return i < text_.size() ? text_[i] : '\0';
    }

    // Returns false in every case, so a caller can report and give up in one statement.
    bool fail(const Mark& at, std::string message) {
        if (error_) return false;  // the first fault is the one to report
        int column = 1;
        // Continuation bytes (binary 10xxxxxx) are not counted, so the column is in characters:
        // after a two-byte letter at column 1 comes column 2.
        for (size_t i = at.lineStart; i < at.pos && i < text_.size(); ++i)
            if ((uint8_t(text_[i]) & 0xC0) != 0x80) ++column;
        error_.message = std::move(message);
        error_.line = at.line;
        error_.column = column;
        return false;
    }

    // Call it once here_.pos is past the '\n', since that position becomes the start of the new
    // line.
    void newLine() {
        ++here_.line;
        here_.lineStart = here_.pos;
    }

    // Blanks, line ends and '//' comments.
    void skipSpace() {
        while (!atEnd()) {
            char c = text_[here_.pos];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++here_.pos;
            } else if (c == '\n') {
                ++here_.pos;
                newLine();
            } else if (c == '/' && peek(1) == '/') {
                size_t end = text_.find('\n', here_.pos);
                // Stops on the '\n' rather than after it, so that the next round counts the line.
                here_.pos = end == std::string_view::npos ? text_.size() : end;
            } else {
                break;
            }
        }
    }

    bool enter(const Mark& at) {
        // The caller lowers depth_ again when its construct closes. Error paths leave it raised,
        // which does not matter because parsing ends there.
        if (++depth_ > kMaxLayoutDepth)
            return fail(at, "nesting deeper than " + std::to_string(kMaxLayoutDepth) + " levels");
        return true;
    }

    // A name: letters, digits and '_', not starting with a digit; with `dotted`, parts joined by '.'.
    bool readName(std::string& out, bool dotted) {
        size_t start = here_.pos;
        for (;;) {
            if (!isIdentStart(peek())) {
                // On failure the position goes back and `out` is untouched. Names hold no line
                // ends, so pos is all there is to restore.
                here_.pos = start;
                return false;
            }
            while (isIdentChar(peek())) ++here_.pos;
            // A dot is taken only when another part follows: "Font.Name" is one name, while
            // "Font." gives "Font" and leaves the dot to the caller.
            if (!dotted || peek() != '.' || !isIdentStart(peek(1))) break;
            ++here_.pos;
        }
        out.assign(text_.substr(start, here_.pos - start));
        return true;
    }

    // Called after the keyword 'object' has been read; `start` marks the keyword.
    bool parseObject(LayoutObject& object, const Mark& start) {
        if (!enter(start)) return false;
        object.line = start.line;
        skipSpace();
        if (!readName(object.name, false)) return fail(here_, "expected an object name after 'object'");
        skipSpace();
        if (peek() != ':') return fail(here_, "expected ':' after the object name");
        ++here_.pos;
        skipSpace();
        if (!readName(object.className, false)) return fail(here_, "expected a class name after ':'");
        std::string name;
        for (;;) {
            skipSpace();
            Mark at = here_;
            if (atEnd())
                return fail(at, "unexpected end of the resource: 'end' of object '" + object.name +
                                    "' (line " + std::to_string(start.line) + ") is missing");
            // Read as a dotted name, so "end.x" is a property and not the keyword. readName
            // assigns the string anew, so it can be reused after parseProperty has moved it away.
            if (!readName(name, true))
                return fail(at, "expected a property name, 'object' or 'end'");
            if (equalsKeyword(name, "end")) break;
            if (equalsKeyword(name, "object")) {
                object.children.emplace_back();
                // The child is filled in place. The reference from back() holds during the call
                // because the recursion adds only to the child's own lists.
                if (!parseObject(object.children.back(), at)) return false;
            } else if (!parseProperty(std::move(name), at, object.properties)) {
                return false;
            }
        }
        --depth_;
        return true;
    }

    bool parseProperty(std::string name, const Mark& at, std::vector<LayoutProperty>& into) {
        skipSpace();
        if (peek() != '=') return fail(here_, "expected '=' after property name");
        ++here_.pos;
        skipSpace();
        // A repeated name is appended as a further property; find later returns the last one.
        LayoutProperty& property = into.emplace_back();
        property.name = std::move(name);
        property.line = at.line;
        return parseValue(property.value);
    }

    bool parseValue(LayoutValue& value) {
        char c = peek();
        if (atEnd()) return fail(here_, "expected a value after '='");
        // Colours are tried before strings because both may begin with '#': "#FF0000" and
        // "#123456" are colours, "#13#10" is a string of two character codes.
        if (c == '#' && isColourAhead()) return parseColour(value);
        if (c == '\'' || c == '#') return parseString(value);
        if (c == '-' || c == '+' || c == '$' || isDigit(c)) return parseInteger(value);
        if (isIdentStart(c)) {
            // A keyword here means the value was left out before the next line.
            Mark at = here_;
            value.kind = LayoutValue::Kind::Identifier;
            // Names such as True stay identifiers; giving them a meaning is left to the reader of
            // the value.
            readName(value.identifier, true);
            if (equalsKeyword(value.identifier, "end") || equalsKeyword(value.identifier, "object"))
                return fail(at, "expected a value after '='");
            return true;
        }
        if (c == '[') return parseSet(value);
        if (c == '<') return parseCollection(value);
        if (c == '{') return parseBinary(value);
        return fail(here_, "expected a value after '='");
    }

    // '#' and exactly six hexadecimal digits, not followed by another letter or digit.
    bool isColourAhead() const {
        for (size_t i = 1; i <= 6; ++i)
            if (hexDigitValue(peek(i)) < 0) return false;
        // With a seventh letter or digit it is no colour: "#1234567" goes on to parseString and
        // fails there as a character code above 65535.
        return !isIdentChar(peek(7));
    }

    bool parseColour(LayoutValue& value) {
        uint32_t rgb = 0;
        for (size_t i = 1; i <= 6; ++i) rgb = rgb * 16 + uint32_t(hexDigitValue(peek(i)));
        // The '#' and its six digits.
        here_.pos += 7;
        value.kind = LayoutValue::Kind::Color;
        value.integer = rgb;
        return true;
    }

    bool parseString(LayoutValue& value) {
        value.kind = LayoutValue::Kind::String;
        // Parts that touch are joined without a '+': 'a'#13'b' is one string of three units.
        for (;;) {
            if (peek() == '\'') {
                if (!readQuoted(value.text)) return false;
            } else if (peek() == '#') {
                if (!readCharacterCode(value.text)) return false;
            } else {
                // A '+' joins the next part, possibly on the next line.
                Mark before = here_;
                skipSpace();
                if (peek() != '+') {
                    // The whole Mark goes back, line number included, because skipSpace may have
                    // crossed line ends that the caller's own skipSpace will count again.
                    here_ = before;
                    return true;
                }
                ++here_.pos;
                skipSpace();
                if (peek() != '\'' && peek() != '#') return fail(here_, "expected a string after '+'");
            }
        }
    }

    bool readQuoted(std::u16string& out) {
        Mark open = here_;
        ++here_.pos;
        for (;;) {
            // A string cannot span lines, so a forgotten quote is reported where the string opened
            // instead of swallowing the lines below.
            if (atEnd() || peek() == '\n' || peek() == '\r')
                return fail(open, "unterminated string: the closing quote is missing");
            char c = peek();
            if (c == '\'') {
                ++here_.pos;
                // A doubled quote stands for one quote: 'it''s' reads as it's.
                if (peek() != '\'') return true;
                ++here_.pos;
                out.push_back(u'\'');
            } else if (uint8_t(c) < 0x80) {
                out.push_back(char16_t(c));
                ++here_.pos;
            } else {
                char32_t cp = 0;
                size_t length = decodeUtf8(text_, here_.pos, cp);
                if (length == 0) return fail(here_, "invalid UTF-8 in string");
                appendUtf16(out, cp);
                here_.pos += length;
            }
        }
    }

    bool readCharacterCode(std::u16string& out) {
        Mark at = here_;
        ++here_.pos;
        if (!isDigit(peek())) return fail(here_, "expected a decimal character code after '#'");
        uint32_t code = 0;
        while (isDigit(peek())) {
            code = code * 10 + uint32_t(peek() - '0');
            // Tested after every digit, so `code` is at most 65535 before the next multiplication
            // and cannot overflow 32 bits however long the number is.
            if (code > 0xFFFF) return fail(at, "character code above 65535");
            ++here_.pos;
        }
        if (isIdentChar(peek())) return fail(here_, "malformed character code");
        // The code is one UTF-16 unit, so a character beyond U+FFFF takes two codes: #55357#56832
        // is U+1F600.
        out.push_back(char16_t(code));
        return true;
    }

    bool parseInteger(LayoutValue& value) {
        Mark start = here_;
        bool negative = peek() == '-';
        if (peek() == '-' || peek() == '+') ++here_.pos;
        int base = 10;
        if (peek() == '$') {
            base = 16;
            ++here_.pos;
        }
        // The magnitude may reach 2^63 only for a negative number.
        uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
        uint64_t magnitude = 0;
        size_t digits = 0;
        for (;; ++digits, ++here_.pos) {
            int digit = base == 16 ? hexDigitValue(peek()) : (isDigit(peek()) ? peek() - '0' : -1);
            if (digit < 0) break;
            // Tested before multiplying, so the magnitude never wraps. For 9223372036854775808 the
            // last digit is 8 and the magnitude 922337203685477580: the positive limit allows
            // 922337203685477579 and refuses it, the negative limit allows exactly that and takes
            // it.
            if (magnitude > (limit - uint64_t(digit)) / uint64_t(base))
                return fail(start, "integer out of range");
            magnitude = magnitude * uint64_t(base) + uint64_t(digit);
        }
        if (digits == 0) return fail(here_, base == 16 ? "expected hexadecimal digits after '$'" : "expected digits");
        // Without this "12ab" or "1.5" would end as a number after its first digits, and the error
        // would come later, at the leftover text.
        if (isIdentChar(peek()) || peek() == '.') return fail(here_, "malformed number");
        value.kind = LayoutValue::Kind::Integer;
        // Negated while unsigned, since 2^63 has no positive int64_t to negate.
        value.integer = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
        return true;
    }

    bool parseSet(LayoutValue& value) {
        value.kind = LayoutValue::Kind::Set;
        ++here_.pos;
        skipSpace();
        // The empty set is accepted only here. In the loop a name must follow each comma, so
        // "[a,]" is an error.
        if (peek() == ']') {
            ++here_.pos;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!readName(value.set.emplace_back(), false)) return fail(here_, "expected a set member name");
            skipSpace();
            char c = peek();
            ++here_.pos;
            if (c == ']') return true;
            if (c != ',') {
                // Back onto the offending character, so that the error's column points at it.
                --here_.pos;
                return fail(here_, "expected ',' or ']' in set");
            }
        }
    }

    bool parseCollection(LayoutValue& value) {
        Mark open = here_;
        if (!enter(open)) return false;
        value.kind = LayoutValue::Kind::Collection;
        ++here_.pos;
        std::string name;
        for (;;) {
            skipSpace();
            // Only the '>' between items closes the collection; each item has its own 'end' first.
            if (peek() == '>') break;
            Mark at = here_;
            if (atEnd())
                return fail(open, "unterminated collection: '>' is missing");
            if (!readName(name, false) || !equalsKeyword(name, "item"))
                return fail(at, "expected 'item' or '>' in collection");
            LayoutItem& item = value.items.emplace_back();
            for (;;) {
                skipSpace();
                at = here_;
                if (atEnd()) return fail(open, "unterminated collection: 'end' of an item is missing");
                if (!readName(name, true)) return fail(at, "expected a property name or 'end' in item");
                if (equalsKeyword(name, "end")) break;
                if (!parseProperty(std::move(name), at, item.properties)) return false;
            }
        }
        ++here_.pos;
        --depth_;
        return true;
    }

    bool parseBinary(LayoutValue& value) {
        Mark open = here_;
        value.kind = LayoutValue::Kind::Binary;
        ++here_.pos;
        int pending = -1;  // the high nibble of a byte under way
        for (;;) {
            if (atEnd()) return fail(open, "unterminated binary data: '}' is missing");
            char c = peek();
            if (c == '}') break;
            // Blanks and line ends are handled here and not by skipSpace, which would also accept
            // '//' comments inside the data. They may even split a byte: "4 D" gives 0x4D.
            if (c == '\n') {
                ++here_.pos;
                newLine();
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                ++here_.pos;
                continue;
            }
            int nibble = hexDigitValue(c);
            if (nibble < 0) return fail(here_, "invalid character in binary data");
            if (pending < 0) {
                pending = nibble;
            } else {
                value.bytes.push_back(uint8_t(pending * 16 + nibble));
                pending = -1;
            }
            ++here_.pos;
        }
        // "4D5" gives the byte 0x4D and leaves the 5 without a partner.
        if (pending >= 0) return fail(here_, "odd number of hexadecimal digits in binary data");
        ++here_.pos;
        return true;
    }
};

template <class Properties>
const LayoutProperty* findLast(const Properties& properties, std::string_view name) {
    // Searched from the back, so the last of several equal names wins. The comparison is exact,
    // unlike that of the keywords, and the pointer holds only while the list is not changed.
    for (auto it = properties.rbegin(); it != properties.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace

const LayoutProperty* LayoutItem::find(Name name) const { return findLast(properties, name); }

const LayoutProperty* LayoutObject::find(Name name) const { return findLast(properties, name); }

// Searches all levels below this object, parents before their children and siblings in layout
// order, and returns the first match. The object itself is not tested.
const LayoutObject* LayoutObject::child(Name wanted) const {
    const std::string_view name = wanted;
    // An explicit stack: objects built in code are not bound by the parser's nesting limit.
    std::vector<const LayoutObject*> pending;
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(&*it);
    while (!pending.empty()) {
        const LayoutObject* object = pending.back();
        pending.pop_back();
        if (object->name == name) return object;
        for (auto it = object->children.rbegin(); it != object->children.rend(); ++it) pending.push_back(&*it);
    }
    return nullptr;
}

std::string LayoutError::describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// `root` is filled as the text is read, so after an error it holds whatever came before the fault.
LayoutError parseLayout(std::string_view utf8, LayoutObject& root) { return Parser(utf8).parse(root); }

}  // namespace jov::forms
