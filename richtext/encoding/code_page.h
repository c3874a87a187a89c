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

// The code page Windows uses for a font character set (163 -> 1258, 0 -> 1252, 204 -> 1251, ...);
// the default character set (1) and unknown sets give `ansiCodePage`.
int codePageForCharset(int charset, int ansiCodePage);

// Decodes with `codePage`, else with the ANSI code page, else turns each byte into '?'.
void decodeWithFallback(const CodePageConverter& converter, int codePage, std::string_view bytes,
                        std::u16string& out);

}  // namespace jov::richtext
