// What the glyphs of the symbol fonts mean. Text in Symbol or Wingdings is drawn by glyph code (the
// reader keeps it as U+F020-U+F0FF, or a byte); a copy as plain text gives the character the glyph
// shows: Symbol's Greek letters and signs, and the Wingdings glyphs that documents use as bullets.
#pragma once
#include <string>
#include <string_view>

namespace jov::richtext {

enum class SymbolFont : unsigned char { None, Symbol, Wingdings, Other };

// Which symbol font `fontName` in `charset` is (charset 2 marks a font drawn by glyph code).
SymbolFont symbolFontOf(std::u16string_view fontName, int charset);

// The meaning of the glyph `unit` of `font`: glyph codes without a Unicode character of their own
// give their private-use code (U+F0xx), as do all of the other symbol fonts; units that are no
// glyph code, and the space, are themselves.
char16_t symbolGlyphMeaning(SymbolFont font, char16_t unit);

// `text` in `font` as the characters it shows, appended to `out`.
void appendSymbolMeaning(SymbolFont font, std::u16string_view text, std::u16string& out);

}  // namespace jov::richtext
