#include "forms/error_message.h"

namespace jov::forms {

namespace {

// Lower case for the scripts a file name on this product's media plausibly uses: Latin (with the
// Vietnamese letters), Greek and Cyrillic. Other characters stay as they are.
char16_t toLower(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7)) return char16_t(c + 0x20);
    if (c == 0x0130) return u'i';  // capital I with dot above
    if (c == 0x0178) return 0x00FF;
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
        (c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF))
        return c % 2 == 0 ? char16_t(c + 1) : c;  // pairs: capital even, small odd
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E))
        return c % 2 == 1 ? char16_t(c + 1) : c;  // pairs: capital odd, small even
    if (c == 0x01A0 || c == 0x01AF) return char16_t(c + 1);  // Vietnamese O and U with horn
    if ((c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F)) return char16_t(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50);
    return c;
}

}  // namespace

std::u16string errorBoxText(std::u16string_view message) {
    std::u16string text(message);
    if (!text.empty() && text.back() > u'.') text.push_back(u'.');
    return text;
}

std::u16string applicationTitle(std::u16string_view executablePath) {
    std::u16string_view name = executablePath.substr(executablePath.find_last_of(u"\\:") + 1);
    name = name.substr(0, name.find(u'.'));
    std::u16string title(name);
    for (size_t i = 1; i < title.size(); ++i) title[i] = toLower(title[i]);
    return title;
}

}  // namespace jov::forms
