/*
 * Writes counters in the numbering of a list level and fills them into marker texts. A marker is
 * made in one pass over its level's format string, where each placeholder is written in the
 * numbering of the level it names, which need not be the marker's own. Values outside the range of
 * roman numerals or letters come out as a question mark.
 */
#include "richtext/rtf/rtf_list_numbering.h"

namespace jov::richtext::rtf {

namespace {

std::u16string roman(int value, bool upper) {
    static constexpr struct {
        int value;
        const char* digits;
    } kRoman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                  {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},   {4, "iv"},   {1, "i"}};
    std::u16string out;
    if (value <= 0 || value >= 4000) return std::u16string(u"?");
    // The subtractive pairs are entries of their own, so taking the largest that fits is enough:
    // 1994 gives m, cm, xc, iv.
    for (const auto& entry : kRoman)
        for (; value >= entry.value; value -= entry.value)
            for (const char* d = entry.digits; *d; ++d) out.push_back(char16_t(upper ? *d - 32 : *d));
    return out;
}

std::u16string letters(int value, bool upper) {
    // a..z, then aa..zz, as word processors count past z.
    if (value <= 0) return std::u16string(u"?");
    // 27 gives 26 / 26 + 1 = 2 letters and 26 % 26 = 0, so aa. From 833 on it would take more than
    // 32 letters.
    int repeat = (value - 1) / 26 + 1;
    if (repeat > 32) return std::u16string(u"?");
    return std::u16string(size_t(repeat), char16_t((upper ? u'A' : u'a') + (value - 1) % 26));
}

}  // namespace

std::u16string formatCounter(ListType type, int value) {
    switch (type) {
    case ListType::LowerAlpha: return letters(value, false);
    case ListType::UpperAlpha: return letters(value, true);
    case ListType::LowerRoman: return roman(value, false);
    case ListType::UpperRoman: return roman(value, true);
    case ListType::Decimal: {
        std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }
    // Bullet, for one, has no counter text.
    default: return {};
    }
}

std::u16string markerText(const ListStyle& list, int level, const std::array<int, kMaxListLevels>& counters) {
    if (level < 0 || size_t(level) >= list.levels.size()) return {};
    const std::u16string& format = list.levels[size_t(level)].formatString;
    std::u16string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] >= u'0' && format[i + 1] <= u'8') {
            size_t shown = size_t(format[i + 1] - u'0');
            ListType type = shown < list.levels.size() ? list.levels[shown].type : ListType::Decimal;
            // With %0.%1 on a decimal and a lower-case letter level, counters 2 and 3 give 2.c; a
            // bullet level's counter is written in decimal, as it would otherwise vanish.
            out += formatCounter(type == ListType::Bullet ? ListType::Decimal : type, counters[shown]);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

}  // namespace jov::richtext::rtf
