/*
 * Stores styles under numbers that are their positions in append-only vectors, and finds an equal
 * one through a map from formatting hash to numbers. An append files the new number under the
 * style's hash; the matching find hashes the wanted style the same way and confirms each candidate
 * in that bucket field by field. This holds only while nothing is hashed that the comparison
 * ignores: two equal styles would otherwise land in different buckets and never meet. Within a
 * bucket the numbers ascend, so the first match is the lowest.
 */
#include "richtext/style/style_sheet.h"

#include <functional>

namespace jov::richtext {

namespace {

// Folds ASCII letters only. hashText and equalNoCase both go through it, so names that compare
// equal also hash alike; accented letters that differ in case stay different.
char16_t foldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    return c;
}

bool equalNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    return true;
}

// The result depends on the order of calls, so the same values in other fields give another hash:
// left indent 10 with right indent 0 does not mix like 0 with 10.
void mix(size_t& seed, size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

// The tag above the 24 colour bits keeps the kinds apart: RGB value 5 gives 0x1000005, system
// colour 5 gives 0x2000005. Any other kind gives 0.
size_t hashColor(const Color& c) {
    switch (c.kind) {
    case Color::Kind::Rgb: return 0x1000000u | c.rgb;
    case Color::Kind::System: return 0x2000000u | size_t(c.system);
    default: return 0;
    }
}

// Mixes what sameTextFormatting compares and no more. The jump flag is left out, so link and plain
// styles of the same look share a bucket and findText has to tell them apart.
size_t hashText(const TextStyle& s) {
    size_t seed = 0;
    for (char16_t c : s.fontName) mix(seed, foldCase(c));
    mix(seed, size_t(s.sizeDouble));
    mix(seed, s.style);
    mix(seed, s.styleEx);
    mix(seed, hashColor(s.color));
    mix(seed, hashColor(s.backColor));
    mix(seed, size_t(s.charset));
    mix(seed, size_t(s.charScale));
    mix(seed, size_t(s.charSpacing));
    mix(seed, size_t(s.vShift));
    return seed;
}

size_t hashSides(const Sides& sides) {
    size_t seed = 0;
    for (int v : {sides.left, sides.top, sides.right, sides.bottom}) mix(seed, size_t(v));
    return seed;
}

// Every field that sameParaFormatting compares goes into the hash, so that paragraphs differing in
// any one of them (tab stops, say) fall into buckets of their own instead of one long chain.
size_t hashPara(const ParaStyle& s) {
    size_t seed = 0;
    mix(seed, size_t(s.alignment));
    for (int v : {s.firstIndent, s.leftIndent, s.rightIndent, s.spaceBefore, s.spaceAfter, s.lineSpacing})
        mix(seed, size_t(v));
    mix(seed, size_t(s.lineSpacingType));
    const ParaBorder& border = s.border;
    mix(seed, size_t(border.style));
    mix(seed, hashColor(border.color));
    mix(seed, size_t(border.width));
    mix(seed, size_t(border.internalWidth));
    mix(seed, hashSides(border.offsets));
    const VisibleSides& visible = border.visibleSides;
    // Packs the four flags into one value: left and bottom alone give 1 | 8 = 9.
    mix(seed, size_t(visible.left) | size_t(visible.top) << 1 | size_t(visible.right) << 2 | size_t(visible.bottom) << 3);
    mix(seed, hashColor(s.background.color));
    mix(seed, hashSides(s.background.offsets));
    mix(seed, s.tabs.size());
    for (const TabStop& tab : s.tabs) {
        mix(seed, size_t(tab.position));
        mix(seed, size_t(tab.align));
        mix(seed, std::hash<std::u16string>{}(tab.leader));
    }
    mix(seed, s.options);
    return seed;
}

// Likewise every field of every level.
size_t hashList(const ListStyle& s) {
    // Starting from the level count means a list without levels hashes to 0, and all such lists
    // compare equal.
    size_t seed = s.levels.size();
    for (const ListLevel& level : s.levels) {
        mix(seed, size_t(level.type));
        mix(seed, std::hash<std::u16string>{}(level.formatString));
        mix(seed, std::hash<std::u16string>{}(level.fontName));
        for (int v : {level.fontSizeDouble, int(level.fontStyle), level.fontCharset, level.leftIndent, level.firstIndent,
                      level.markerIndent, int(level.markerAlignment), level.startFrom, int(level.options)})
            mix(seed, size_t(v));
        mix(seed, hashColor(level.fontColor));
    }
    return seed;
}

}  // namespace

// The font name comes last, so the character loop runs only when all the cheaper fields agree.
bool sameTextFormatting(const TextStyle& a, const TextStyle& b) {
    return a.sizeDouble == b.sizeDouble && a.style == b.style && a.styleEx == b.styleEx &&
           a.color == b.color && a.backColor == b.backColor && a.charset == b.charset &&
           a.charScale == b.charScale && a.charSpacing == b.charSpacing && a.vShift == b.vShift &&
           equalNoCase(a.fontName, b.fontName);
}

bool sameParaFormatting(const ParaStyle& a, const ParaStyle& b) {
    return a.alignment == b.alignment && a.firstIndent == b.firstIndent && a.leftIndent == b.leftIndent &&
           a.rightIndent == b.rightIndent && a.spaceBefore == b.spaceBefore && a.spaceAfter == b.spaceAfter &&
           a.lineSpacingType == b.lineSpacingType && a.lineSpacing == b.lineSpacing && a.border == b.border &&
           a.background == b.background && a.tabs == b.tabs && a.options == b.options;
}

bool sameListFormatting(const ListStyle& a, const ListStyle& b) { return a.levels == b.levels; }

int StyleSheet::appendText(TextStyle style) {
    int no = textCount();
    // The hash has to be taken before the style is moved from on the next line; afterwards its
    // strings could be empty.
    textIndex_[hashText(style)].push_back(no);
    textStyles_.push_back(std::move(style));
    return no;
}

int StyleSheet::findText(const TextStyle& wanted, bool jumpOnly, bool allowJump) const {
    auto found = textIndex_.find(hashText(wanted));
    if (found == textIndex_.end()) return -1;
    for (int no : found->second) {
        const TextStyle& candidate = textStyles_[size_t(no)];
        // A link style passes if either flag is set, a plain one unless jumpOnly is set; jumpOnly
        // therefore wins whatever allowJump says. Styles skipped here do not count as comparisons.
        if (candidate.jump ? !(jumpOnly || allowJump) : jumpOnly) continue;
        ++comparisons_;
        if (sameTextFormatting(candidate, wanted)) return no;
    }
    return -1;
}

int StyleSheet::appendPara(ParaStyle style) {
    int no = paraCount();
    paraIndex_[hashPara(style)].push_back(no);
    paraStyles_.push_back(std::move(style));
    return no;
}

int StyleSheet::findPara(const ParaStyle& wanted) const {
    auto found = paraIndex_.find(hashPara(wanted));
    if (found == paraIndex_.end()) return -1;
    for (int no : found->second) {
        ++comparisons_;
        if (sameParaFormatting(paraStyles_[size_t(no)], wanted)) return no;
    }
    return -1;
}

int StyleSheet::appendList(ListStyle style) {
    int no = listCount();
    listIndex_[hashList(style)].push_back(no);
    listStyles_.push_back(std::move(style));
    return no;
}

// Only levels decide the match, so the list returned may carry another name or lstId than the
// wanted one.
int StyleSheet::findList(const ListStyle& wanted) const {
    auto found = listIndex_.find(hashList(wanted));
    if (found == listIndex_.end()) return -1;
    for (int no : found->second) {
        ++comparisons_;
        if (sameListFormatting(listStyles_[size_t(no)], wanted)) return no;
    }
    return -1;
}

}  // namespace jov::richtext
