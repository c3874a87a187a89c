// Decoding 8-bit text of a document into UTF-16. The platform supplies the converter: on Windows
// the system's own, elsewhere tables or iconv that give Windows' results. The core only asks.
#pragma once
#include <string>
#include <string_view>

namespace jov::richtext {

class CodePageConverter {
public:
    virtual ~CodePageConverter() = default;
    // Appends the UTF-16 form of `bytes` in `codePage` to `out`. Returns false, appending nothing,
    // when the code page is unknown here or the bytes are not valid in it.
    virtual bool decode(int codePage, std::string_view bytes, std::u16string& out) const = 0;
    // The system's ANSI code page (1252 where there is no system to ask).
    virtual int ansiCodePage() const = 0;
};

// Windows' symbol code page (CP_SYMBOL). Like Windows, it decodes bytes 0x20-0xFF to the private-use
// characters U+F020-U+F0FF, which symbol fonts (Symbol, Wingdings) carry their glyphs under; the
// bytes below 0x20 stay as they are. Text in a symbol font thus keeps its glyphs, and never turns
// into the unrelated Latin letters that 1252 would give.
constexpr int kSymbolCodePage = 42;

// The code page Windows uses for a font character set (163 -> 1258, 0 -> 1252, 204 -> 1251,
// 2 -> kSymbolCodePage, 255 (OEM) -> 437, ...); the default character set (1) and unknown sets
// give `ansiCodePage`.
int codePageForCharset(int charset, int ansiCodePage);

// Decodes bytes of the symbol code page (see kSymbolCodePage); never fails.
void decodeSymbol(std::string_view bytes, std::u16string& out);

// Decodes a whole run of text: with `codePage`, else (when the converter refuses the run, e.g. a
// double-byte lead byte without its trail byte) the whole run with the ANSI code page, else each
// byte becomes '?'. The symbol code page is decoded here, by arithmetic, on every platform.
void decodeWithFallback(const CodePageConverter& converter, int codePage, std::string_view bytes,
                        std::u16string& out);

}  // namespace jov::richtext
