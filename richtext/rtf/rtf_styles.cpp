#include "richtext/rtf/rtf_styles.h"

#include <algorithm>

#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

namespace {

// A document adds at most this many styles of each kind to the sheet; formatting it asks for past
// that is read as in UseClosest mode. A style takes a few hundred bytes however few bytes of RTF ask
// for it, so a document of ever new formats would otherwise need many times its size in memory.
constexpr int kMaxAddedStyles = 4096;

}  // namespace

StyleMapper::StyleMapper(StyleSheet& sheet, const ReadSettings& settings, const CodePageConverter& converter)
    : sheet_(sheet), settings_(settings), converter_(converter), textStylesBefore_(sheet.textCount()),
      paraStylesBefore_(sheet.paraCount()), listStylesBefore_(sheet.listCount()) {}

const FontEntry* StyleMapper::font(int number) {
    if (number < 0) number = defaultFont_;
    if (number != cachedFontNo_) {
        auto found = fonts_.find(number);
        cachedFont_ = found == fonts_.end() ? nullptr : &found->second;
        cachedFontNo_ = number;
    }
    return cachedFont_;
}

int StyleMapper::codePageFor(const CharFormat& chr) {
    const FontEntry* entry = font(chr.font);
    if (!entry) return ansiCodePage();
    if (entry->codePage > 0) return entry->codePage;
    if (entry->charset < 0) return ansiCodePage();
    return codePageForCharset(entry->charset, ansiCodePage());
}

void StyleMapper::setAnsiCodePage(int codePage) {
    if (codePage > 0) docAnsiCodePage_ = codePage;
    cachedFontNo_ = -2;
}

void StyleMapper::setPlatformCodePage(int codePage) {
    if (!docAnsiCodePage_) docAnsiCodePage_ = codePage;
}

void StyleMapper::setDefaultFont(int number) {
    defaultFont_ = number;
    cachedFontNo_ = -2;
    forgetResolvedStyles();
}

void StyleMapper::commitFont(std::u16string name) {
    if (pendingFontNo_ >= 0 && (fonts_.count(pendingFontNo_) || fontShare_.take())) {
        pendingFont_.name = std::move(name);
        fonts_[pendingFontNo_] = std::move(pendingFont_);
        cachedFontNo_ = -2;
        forgetResolvedStyles();
    }
    pendingFont_ = FontEntry{};
    pendingFontNo_ = -1;
}

void StyleMapper::commitColor() {
    colors_.push_back(colorGiven_ ? Color::fromRgb(uint32_t(red_ & 0xFF) << 16 | uint32_t(green_ & 0xFF) << 8 |
                                                   uint32_t(blue_ & 0xFF))
                                  : Color::none());
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
    forgetResolvedStyles();
}

void StyleMapper::clearColors() {
    colors_.clear();
    forgetResolvedStyles();
}

Color StyleMapper::colorAt(int index, Color fallback) const {
    if (index <= 0 || size_t(index) >= colors_.size() || colors_[size_t(index)].isNone()) {
        // Index 0 is usually the automatic colour, but a table may give it a value.
        if (index == 0 && !colors_.empty() && !colors_[0].isNone()) return colors_[0];
        return fallback;
    }
    return colors_[size_t(index)];
}

TextStyle StyleMapper::wantedTextStyle(const CharFormat& chr) {
    TextStyle style;
    const FontEntry* entry = font(chr.font);
    if (entry && !entry->name.empty())
        style.fontName = entry->name;
    else if (sheet_.textCount() > 0)
        style.fontName = sheet_.text(0).fontName;
    style.sizeDouble = chr.sizeDouble;
    style.style = chr.style;
    style.styleEx = chr.script;
    style.color = colorAt(chr.color, Color::fromSystem(SystemColor::WindowText));
    style.backColor = colorAt(chr.back, Color::none());
    if (chr.back == 0) style.backColor = Color::none();
    style.charset = settings_.useCharsetForUnicode || !entry || entry->charset < 0 ? kDefaultCharset : entry->charset;
    style.charScale = chr.charScale;
    style.charSpacing = twipsToPx(chr.charSpacingTwips);
    style.vShift = chr.vShift;
    return style;
}

int StyleMapper::textStyleFor(TextStyle wanted, bool inLink) {
    const int count = sheet_.textCount();
    int fallback = std::clamp(settings_.textStyleNo, 0, std::max(0, count - 1));
    if (settings_.textStyleMode == StyleReadMode::UseSpecified && count > 0) return fallback;
    int found = inLink ? sheet_.findText(wanted, true, true)
                       : sheet_.findText(wanted, false, settings_.useHypertextStyles);
    if (found >= 0) return found;
    const bool full = count - textStylesBefore_ >= kMaxAddedStyles;
    if ((settings_.textStyleMode == StyleReadMode::UseClosest || full) && count > 0) return fallback;
    // A new style; a new link style has no hover colours of its own and shows the hand.
    wanted.jump = inLink;
    return sheet_.appendText(std::move(wanted));
}

int StyleMapper::resolveTextStyle(GroupState& state) {
    const bool inLink = state.link() >= 0;
    StyleMemo& memo = styleMemo_[hashCharFormat(state.chr(), inLink) % styleMemo_.size()];
    if (memo.styleNo < 0 || memo.inLink != inLink || !(memo.chr == state.chr())) {
        memo.chr = state.chr();
        memo.inLink = inLink;
        memo.styleNo = textStyleFor(wantedTextStyle(state.chr()), inLink);
    }
    state.textStyleCache = memo.styleNo;
    state.styleGeneration = styleGeneration_;
    return memo.styleNo;
}

void StyleMapper::forgetResolvedStyles() {
    for (StyleMemo& memo : styleMemo_) memo.styleNo = -1;
    ++styleGeneration_;  // the groups' cached numbers are stale too
}

int StyleMapper::resolveParaStyle(GroupState& state) {
    const ParaFormat& para = state.para();
    ParaStyle wanted;
    wanted.alignment = para.alignment;
    wanted.firstIndent = twipsToPx(para.firstIndent);
    wanted.leftIndent = twipsToPx(para.leftIndent);
    wanted.rightIndent = twipsToPx(para.rightIndent);
    wanted.spaceBefore = twipsToPx(para.spaceBefore);
    wanted.spaceAfter = twipsToPx(para.spaceAfter);
    if (para.lineSpacing > 0 && para.lineMultiple) {
        wanted.lineSpacing = lineSpacingPercent(para.lineSpacing);
    } else if (para.lineSpacing > 0) {
        wanted.lineSpacingType = LineSpacingType::AtLeast;
        wanted.lineSpacing = twipsToPx(para.lineSpacing);
    } else if (para.lineSpacing < 0) {
        wanted.lineSpacingType = LineSpacingType::Exactly;
        wanted.lineSpacing = twipsToPx(-int64_t(para.lineSpacing));
    }
    if (para.border.sides && para.border.style != BorderStyle::None) {
        ParaBorder& border = wanted.border;
        border.style = para.border.style;
        border.width = std::max(1, twipsToPx(para.border.widthTwips));
        border.color = colorAt(para.border.color, Color::fromSystem(SystemColor::WindowText));
        int space = twipsToPx(para.border.spaceTwips);
        border.offsets = {space, space, space, space};
        border.visibleSides = {bool(para.border.sides & 1), bool(para.border.sides & 2), bool(para.border.sides & 4),
                               bool(para.border.sides & 8)};
    }
    wanted.background.color = para.background ? colorAt(para.background, Color::none()) : Color::none();
    for (TabStop tab : para.tabs) {
        tab.position = twipsToPx(tab.position);
        wanted.tabs.push_back(std::move(tab));
    }
    wanted.options = para.options;

    const int count = sheet_.paraCount();
    int fallback = std::clamp(settings_.paraStyleNo, 0, std::max(0, count - 1));
    int found = settings_.paraStyleMode == StyleReadMode::UseSpecified && count > 0 ? fallback : sheet_.findPara(wanted);
    const bool full = count - paraStylesBefore_ >= kMaxAddedStyles;
    if (found < 0)
        found = (settings_.paraStyleMode == StyleReadMode::UseClosest || full) && count > 0
                    ? fallback
                    : sheet_.appendPara(std::move(wanted));
    state.paraStyleCache = found;
    return found;
}

// ---- The document's style sheet -----------------------------------------------------------------

namespace {

// What a style's format leaves at its default it takes from `base`.
template <typename T>
void inherit(T& own, const T& base, const T& unset) {
    if (own == unset) own = base;
}

void inheritPara(ParaFormat& own, const ParaFormat& base, bool tabs = true) {
    const ParaFormat unset;
    inherit(own.alignment, base.alignment, unset.alignment);
    inherit(own.firstIndent, base.firstIndent, unset.firstIndent);
    inherit(own.leftIndent, base.leftIndent, unset.leftIndent);
    inherit(own.rightIndent, base.rightIndent, unset.rightIndent);
    inherit(own.spaceBefore, base.spaceBefore, unset.spaceBefore);
    inherit(own.spaceAfter, base.spaceAfter, unset.spaceAfter);
    if (own.lineSpacing == unset.lineSpacing) {
        own.lineSpacing = base.lineSpacing;
        own.lineMultiple = base.lineMultiple;
    }
    own.options |= base.options;
    if (own.border.sides == 0) own.border = base.border;
    inherit(own.background, base.background, unset.background);
    if (tabs && own.tabs.empty()) own.tabs = base.tabs;
    if (own.listOverride == unset.listOverride) {
        own.listOverride = base.listOverride;
        own.listLevel = base.listLevel;
    }
    own.pageBreakBefore = own.pageBreakBefore || base.pageBreakBefore;
}

void inheritChar(CharFormat& own, const CharFormat& base) {
    const CharFormat unset;
    inherit(own.font, base.font, unset.font);
    inherit(own.sizeDouble, base.sizeDouble, unset.sizeDouble);
    own.style |= base.style;
    own.script |= base.script;
    inherit(own.color, base.color, unset.color);
    inherit(own.back, base.back, unset.back);
    inherit(own.vShift, base.vShift, unset.vShift);
    inherit(own.charScale, base.charScale, unset.charScale);
    inherit(own.charSpacingTwips, base.charSpacingTwips, unset.charSpacingTwips);
    own.hidden = own.hidden || base.hidden;
}

// Word writes a paragraph's or a run's formats in full after naming its style, leaving out only
// what is at its default: a format that the named style sets and the text does not repeat is at
// its default there (a heading style's bold, its spacing and indents). Word processors read these
// few formats so, and take every other format the text leaves unset from the style.
enum ResetByName : uint8_t {
    kResetSpaceBefore = 1, kResetSpaceAfter = 2, kResetLeft = 4, kResetRight = 8, kResetFirst = 16, kResetBold = 32
};

uint8_t resetsSetBy(const ParaFormat& para, const CharFormat& chr) {
    const ParaFormat unsetPara;
    uint8_t resets = 0;
    if (para.spaceBefore != unsetPara.spaceBefore) resets |= kResetSpaceBefore;
    if (para.spaceAfter != unsetPara.spaceAfter) resets |= kResetSpaceAfter;
    if (para.leftIndent != unsetPara.leftIndent) resets |= kResetLeft;
    if (para.rightIndent != unsetPara.rightIndent) resets |= kResetRight;
    if (para.firstIndent != unsetPara.firstIndent) resets |= kResetFirst;
    if (chr.style & kBold) resets |= kResetBold;
    return resets;
}

}  // namespace

bool StyleMapper::takeDocStyleMemory(size_t tabs) {
    const size_t bytes = sizeof(DocStyle) + 32 + tabs * sizeof(TabStop);  // with the map's node
    for (size_t unit = 0; unit < bytes; unit += 64)
        if (!docStyleShare_.take()) return false;
    return true;
}

void StyleMapper::endDocStyle(size_t groupDepth, const ParaFormat& para, const CharFormat& chr) {
    if (groupDepth != docStylesDepth_ + 1) return;  // a group inside a definition
    const DocStyleKind kind = pendingKind_;
    const int number = pendingNumber_, base = pendingBase_;
    pendingKind_ = DocStyleKind::Paragraph;
    pendingNumber_ = 0;
    pendingBase_ = -1;
    if (kind == DocStyleKind::Other || number < 0) return;
    const int64_t key = docStyleKey(kind, number);
    if (!docStyles_.count(key) && !takeDocStyleMemory(para.tabs.size())) return;
    DocStyle& style = docStyles_[key];
    style.para = para;
    style.para.tableDepth = 0;
    style.para.legacyList = -1;
    style.chr = chr;
    style.base = base >= 0 && base != number ? docStyleKey(kind, base) : -1;
    style.ownResets = resetsSetBy(para, chr);
}

// The style of `key` with its base's formats: the chain of bases is followed down to a style
// resolved before, a missing one or one met again (a cycle ends there), then resolved upwards, so
// each style is resolved once however long the chains.
StyleMapper::DocStyle* StyleMapper::resolvedDocStyle(int64_t key) {
    auto found = docStyles_.find(key);
    if (found == docStyles_.end()) return nullptr;
    std::vector<DocStyle*> chain;
    for (DocStyle* style = &found->second; style && !style->resolved && !style->onChain;) {
        style->onChain = true;
        chain.push_back(style);
        auto base = style->base >= 0 ? docStyles_.find(style->base) : docStyles_.end();
        style = base == docStyles_.end() ? nullptr : &base->second;
    }
    for (size_t i = chain.size(); i-- > 0;) {
        DocStyle& style = *chain[i];
        auto base = style.base >= 0 ? docStyles_.find(style.base) : docStyles_.end();
        if (base != docStyles_.end() && base->second.resolved) {
            const DocStyle& from = base->second;
            // Tabs copied from the base take their memory from the share too.
            const bool copiesTabs = style.para.tabs.empty() && !from.para.tabs.empty();
            inheritPara(style.para, from.para, !copiesTabs || takeDocStyleMemory(from.para.tabs.size()));
            inheritChar(style.chr, from.chr);
        }
        style.resolved = true;
        style.onChain = false;
    }
    return &found->second;
}

void StyleMapper::applyDocStyle(DocStyleKind kind, int number, GroupState& state) {
    const DocStyle* style = resolvedDocStyle(docStyleKey(kind, number));
    if (!style) return;
    const uint8_t resets = style->ownResets;
    if (kind == DocStyleKind::Paragraph) {
        ParaFormat taken = style->para;
        const ParaFormat unset;
        if (resets & kResetSpaceBefore) taken.spaceBefore = unset.spaceBefore;
        if (resets & kResetSpaceAfter) taken.spaceAfter = unset.spaceAfter;
        if (resets & kResetLeft) taken.leftIndent = unset.leftIndent;
        if (resets & kResetRight) taken.rightIndent = unset.rightIndent;
        if (resets & kResetFirst) taken.firstIndent = unset.firstIndent;
        inheritPara(state.changePara(), taken);
    }
    CharFormat taken = style->chr;
    if (resets & kResetBold) taken.style &= ~kBold;
    inheritChar(state.changeChar(), taken);
}

int StyleMapper::listStyleFor(ListStyle style) {
    const int found = sheet_.findList(style);
    if (found >= 0) return found;
    // Past the cap, the list added last numbers the paragraph.
    if (sheet_.listCount() - listStylesBefore_ >= kMaxAddedStyles) return sheet_.listCount() - 1;
    return sheet_.appendList(std::move(style));
}

}  // namespace jov::richtext::rtf
