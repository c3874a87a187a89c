// The layout resource: the text that describes a window, its controls, their settings and the
// binding of events to handlers. It is compiled into the program and parsed when the window is
// created. The grammar (UTF-8 text, '//' comments to the end of a line):
//
//   object Form2: TForm2            an object: name, class, then properties and child objects
//     Caption = 'Jovarel Setup'     strings in single quotes, '' for a quote; #1234 for a UTF-16 unit
//     ClientWidth = 743             integers (optionally negative), also hex as $FF
//     Fill.Color = #C4CAF7          dotted names address nested settings; colours #RRGGBB
//     Color = clNavy                identifiers (enumerations, colour names, handler names)
//     Style = [fsBold, fsItalic]    sets
//     TextStyles = <                collections of items, each a list of properties
//       item
//         StyleName = 'Normal'
//       end>
//     Data = {0A0B0C}               binary data in hexadecimal
//     OnCreate = FormCreate         events bind to handlers by name
//   end
//
// Strings may join quoted parts and character codes ('abc'#183'def'), also across lines with '+'.
// At the start of a value, '#' with exactly six hexadecimal digits is a colour; a character code
// that stands alone has at most five digits. Objects and collections nest at most kMaxLayoutDepth
// levels. Parsing reads only the given text; it never fails by crashing, only with a LayoutError.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jov::forms {

// A name that code passes in: of a property, an object, a class, a handler, a set member or an
// identifier. From a string literal its length is counted when compiling; a literal turned into a
// std::string_view at the call would cost, at -Oz, a call of the view's constructor and of strlen at
// run time, some 20 bytes of code at every use.
class Name {
public:
    constexpr Name() = default;
    consteval Name(const char* literal) : text_(literal) {}
    constexpr Name(std::string_view text) : text_(text) {}
    Name(const std::string& text) : text_(text) {}
    constexpr operator std::string_view() const { return text_; }

private:
    std::string_view text_;
};

struct LayoutProperty;

// The properties of one collection item.
struct LayoutItem {
    std::vector<LayoutProperty> properties;
    // The property of that name; the last one when a name is repeated, as a later setting wins.
    const LayoutProperty* find(Name name) const;
};

struct LayoutValue {
    enum class Kind : uint8_t { Integer, String, Identifier, Color, Set, Collection, Binary };
    Kind kind = Kind::Integer;
    int64_t integer = 0;            // Integer; Color as 0xRRGGBB
    std::u16string text;            // String
    std::string identifier;         // Identifier
    std::vector<std::string> set;   // Set members in order
    std::vector<LayoutItem> items;  // Collection
    std::vector<uint8_t> bytes;     // Binary
};

struct LayoutProperty {
    std::string name;  // dotted path, as written ("Fill.Color")
    LayoutValue value;
    int line = 0;
};

struct LayoutObject {
    std::string name;       // "AdvGlassButton1"
    std::string className;  // "TAdvGlassButton"
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;
    int line = 0;

    const LayoutProperty* find(Name name) const;
    const LayoutObject* child(Name name) const;  // searched depth-first
};

struct LayoutError {
    std::string message;  // empty when parsing succeeded
    int line = 0, column = 0;  // 1-based; the column counts characters, not bytes
    explicit operator bool() const { return !message.empty(); }
    // "line 12, column 5: expected '=' after property name"
    std::string describe() const;
};

// Levels of objects and collections, counted together, that a resource may nest.
inline constexpr int kMaxLayoutDepth = 64;

// Parses a whole resource into `root`. On error `root` is left in an unspecified state.
LayoutError parseLayout(std::string_view utf8, LayoutObject& root);

}  // namespace jov::forms
