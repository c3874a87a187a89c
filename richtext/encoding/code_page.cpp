#include "richtext/encoding/code_page.h"

namespace jov::richtext {

int codePageForCharset(int charset, int ansiCodePage) {
    // Windows' TranslateCharsetInfo table, plus the Mac and OEM sets that RTF font tables name.
    switch (charset) {
    case 0: return 1252;                // ANSI
    case 2: return kSymbolCodePage;     // SYMBOL
    case 77: return 10000;              // Mac Roman
    case 78: return 10001;              // Mac Japanese
    case 79: return 10003;              // Mac Korean
    case 80: return 10008;              // Mac Simplified Chinese
    case 81: return 10002;              // Mac Traditional Chinese
    case 83: return 10005;              // Mac Hebrew
    case 84: return 10004;              // Mac Arabic
    case 85: return 10006;              // Mac Greek
    case 86: return 10081;              // Mac Turkish
    case 87: return 10021;              // Mac Thai
    case 88: return 10029;              // Mac Central European
    case 89: return 10007;              // Mac Cyrillic
    case 128: return 932;               // SHIFTJIS
    case 129: return 949;               // HANGEUL
    case 130: return 1361;              // JOHAB
    case 134: return 936;               // GB2312
    case 136: return 950;               // CHINESEBIG5
    case 161: return 1253;              // GREEK
    case 162: return 1254;              // TURKISH
    case 163: return 1258;              // VIETNAMESE
    case 177: return 1255;              // HEBREW
    case 178: case 179: case 180: return 1256;  // ARABIC (and the traditional / user variants)
    case 181: return 1255;              // Hebrew user
    case 186: return 1257;              // BALTIC
    case 204: return 1251;              // RUSSIAN
    case 222: return 874;               // THAI
    case 238: return 1250;              // EASTEUROPE
    case 254: return 437;               // PC 437
    case 255: return 437;               // OEM: the US OEM page, as Windows with US settings has
    default: return ansiCodePage;       // DEFAULT (1) and anything unknown
    }
}

void decodeSymbol(std::string_view bytes, std::u16string& out) {
    out.reserve(out.size() + bytes.size());
    for (unsigned char byte : bytes) out.push_back(byte < 0x20 ? char16_t(byte) : char16_t(0xF000 + byte));
}

void decodeWithFallback(const CodePageConverter& converter, int codePage, std::string_view bytes,
                        std::u16string& out) {
    if (bytes.empty()) return;
    if (codePage == kSymbolCodePage) {
        decodeSymbol(bytes, out);
        return;
    }
    if (converter.decode(codePage, bytes, out)) return;
    const int ansi = converter.ansiCodePage();
    if (ansi != codePage && converter.decode(ansi, bytes, out)) return;
    out.append(bytes.size(), u'?');
}

}  // namespace jov::richtext
