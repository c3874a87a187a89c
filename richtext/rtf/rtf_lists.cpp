/*
 * Collects list definitions, the overrides that paragraphs refer to and old-style \pn definitions,
 * and numbers paragraphs from them. The start of a group opens a record, control words fill the
 * newest one, and the end of the group completes it with the indents and font gathered in the
 * group's state. List table levels are kept packed, their strings in one shared buffer, until a
 * paragraph first needs the list and it becomes a style of the sheet. Asking for a marker advances
 * the counters, so it has to happen once per numbered paragraph, in document order.
 */
#include "richtext/rtf/rtf_lists.h"

#include <algorithm>

#include "richtext/rtf/rtf_vocabulary.h"

namespace jov::richtext::rtf {

namespace {

// Units of the symbol fonts' private-use area back to their Latin-1 codes (Word writes \u-3913
// for the Symbol bullet 0xB7), so a document's bullet compares equal to the sheet's.
void unmapSymbolArea(std::u16string& text) {
    for (char16_t& c : text)
        if (c >= 0xF020 && c <= 0xF0FF) c = char16_t(c - 0xF000);
}

}  // namespace

// ---- Packed levels ----------------------------------------------------------------------------

ListTable::TextRef ListTable::keep(std::u16string_view text, TextRef now, const PackedLevel* previous) {
    // An unchanged string keeps its place, so packing the same level again and again adds nothing.
    // A replaced string stays in the buffer, since other levels may refer to it.
    if (textOf(now) == text) return now;
    // Levels mostly repeat the strings of the level before them.
    if (previous)
        for (TextRef ref : {previous->format, previous->font})
            if (textOf(ref) == text) return ref;
    TextRef ref{uint32_t(chars_.size()), uint32_t(text.size())};
    chars_.append(text);
    return ref;
}

// `now` is the level's present packed form and `previous` the level before it. Both serve only to
// reuse strings; everything else comes from `level`.
ListTable::PackedLevel ListTable::pack(const ListLevel& level, const PackedLevel& now, const PackedLevel* previous) {
    PackedLevel packed;
    packed.format = keep(level.formatString, now.format, previous);
    packed.font = keep(level.fontName, now.font, previous);
    packed.leftIndent = level.leftIndent;
    packed.firstIndent = level.firstIndent;
    packed.markerIndent = level.markerIndent;
    packed.startFrom = level.startFrom;
    packed.fontSizeDouble = level.fontSizeDouble;
    packed.fontCharset = int16_t(level.fontCharset);
    packed.type = level.type;
    packed.markerAlignment = level.markerAlignment;
    return packed;
}

ListLevel ListTable::unpack(const PackedLevel& packed) const {
    ListLevel level;
    level.formatString = textOf(packed.format);
    level.fontName = textOf(packed.font);
    level.leftIndent = packed.leftIndent;
    level.firstIndent = packed.firstIndent;
    level.markerIndent = packed.markerIndent;
    level.startFrom = packed.startFrom;
    level.fontSizeDouble = packed.fontSizeDouble;
    level.fontCharset = packed.fontCharset;
    level.type = packed.type;
    level.markerAlignment = packed.markerAlignment;
    return level;
}

// Packs the level being edited over its own slot, the last in levels_, so a level must have been
// begun. The setters of type, alignment and start end here, which keeps the packed form up to date
// before the level's group has ended.
void ListTable::storeLevel() {
    levels_.back() = pack(editing_, levels_.back(), levels_.size() >= 2 ? &levels_[levels_.size() - 2] : nullptr);
}

// ---- The list table ---------------------------------------------------------------------------

void ListTable::allowFor(size_t inputSize) {
    entries_.allowFor(inputSize);
    legacyShare_.allowFor(inputSize);
}

// False means that the group's record could not be opened. Its content must then be skipped, or
// its words would change the record before it.
bool ListTable::beginDestination(Cw word, GroupState& state, const GroupState& parent) {
    switch (word) {
    case Cw::kList: return beginList();
    case Cw::kLfolevel: nextOverrideLevel(); return true;
    case Cw::kListlevel:
        // A level past the ninth, or past the share, must not change the last one.
        if (!(parent.dest == Dest::ListOverrideLevel ? beginOverrideLevel() : hasList() && beginLevel())) return false;
        // finishLevel reads these formats as what the level itself said: font -1 and size 24 mean
        // that it gave none, and inherited indents would pass for its own.
        state.resetChar();
        state.resetPara();
        return true;
    case Cw::kListoverride:
        beginOverride();
        // Drops an inherited \ls, so that finishOverride gets 0 unless this override gives a
        // number.
        state.changePara().listOverride = 0;
        return true;
    case Cw::kPn:
        if (beginLegacy() < 0) return false;
        state.resetChar();  // \pnf names the marker font; the body's font is not it
        return true;
    default: return true;
    }
}

void ListTable::endDestination(const GroupState& state, GroupState& parent, std::u16string& text, StyleMapper& styles,
                               bool useCharsetForUnicode) {
    // What the level's group (or the \pn group) says of the marker's font, indents and size.
    auto levelFormat = [&] {
        // The struct points into `state` and `styles`, so it is used up within this call.
        // `fontGiven` is kept apart from `font` because a font number may have no entry.
        LevelFormat format;
        format.leftIndentTwips = state.para().leftIndent;
        format.firstIndentTwips = state.para().firstIndent;
        format.fontGiven = state.chr().font >= 0;
        if (format.fontGiven) format.font = styles.font(state.chr().font);
        format.chr = &state.chr();
        format.styles = &styles;
        format.sizeDouble = state.chr().sizeDouble;
        format.useCharsetForUnicode = useCharsetForUnicode;
        return format;
    };
    // The tests of the parent let only the outermost group of a destination finish its record; a
    // group nested in one of the same kind ends without effect.
    switch (state.dest) {
    case Dest::ListLevel:
        if (parent.dest == Dest::List || parent.dest == Dest::ListOverrideLevel) finishLevel(levelFormat());
        break;
    case Dest::LevelText:
        if (parent.dest != Dest::LevelText && hasLevel()) setLevelText(std::move(text));
        break;
    case Dest::ListOverride:
        if (parent.dest != Dest::ListOverride) finishOverride(state.para().listOverride);  // its \ls
        break;
    case Dest::LegacyBefore: case Dest::LegacyAfter:
        if (parent.dest == Dest::LegacyList && hasLegacy()) setLegacyText(state.dest == Dest::LegacyBefore, std::move(text));
        break;
    case Dest::LegacyList:
        // The definition belongs to the paragraph that holds the \pn group.
        if (parent.dest != Dest::LegacyList && hasLegacy()) parent.changePara().legacyList = finishLegacy(levelFormat());
        break;
    default: break;
    }
}

// True means that the word is one of those handled here, even where it stands outside its
// destination and changes nothing.
bool ListTable::applyWord(Cw word, int param, GroupState& state) {
    const bool inLevel = state.dest == Dest::ListLevel && hasLevel();
    const bool inLegacy = state.dest == Dest::LegacyList && hasLegacy();
    switch (word) {
    case Cw::kLs:  // in an override its number as written: finishOverride takes only positive ones
        state.changePara().listOverride = state.dest == Dest::ListOverride ? param : std::max(0, param);
        return true;
    case Cw::kIlvl: state.changePara().listLevel = std::clamp(param, 0, kMaxListLevels - 1); return true;
    case Cw::kListid:
        // In a list \listid gives the list's own id; in an override it names the list to look up.
        if (state.dest == Dest::List && hasList()) setListId(param);
        else if (state.dest == Dest::ListOverride) overrideListId_ = param;
        return true;
    case Cw::kLevelnfc: case Cw::kLevelnfcn:
        if (inLevel) setLevelType(listTypeFromNumberFormat(param));
        return true;
    case Cw::kLeveljc: case Cw::kLeveljcn:
        if (inLevel) setLevelAlignment(markerAlignmentFromCode(param));
        return true;
    case Cw::kLevelstartat:
        if (inLevel) setLevelStart(std::clamp(param, 0, 1000000));
        return true;
    case Cw::kPnlvlblt: case Cw::kPnlvlbody: case Cw::kPnlvlcont: case Cw::kPnlvl: case Cw::kPndec: case Cw::kPnucltr:
    case Cw::kPnlcltr: case Cw::kPnucrm: case Cw::kPnlcrm: case Cw::kPncard: case Cw::kPnord: case Cw::kPnordt:
        if (inLegacy) applyLegacyWord(word);
        return true;
    case Cw::kPnstart:
        if (inLegacy) legacy_.back().level.startFrom = std::clamp(param, 0, 1000000);
        return true;
    case Cw::kPnindent:
        if (inLegacy) legacy_.back().level.leftIndent = twipsToPx(std::clamp(param, 0, 1000000));
        return true;
    // Goes to the group's format and not to the record: the font is looked up when the \pn group
    // ends.
    case Cw::kPnf: state.changeChar().font = std::max(0, param); return true;  // the marker's font
    default: return false;
    }
}

bool ListTable::beginList() {
    if (!entries_.take()) return false;
    ListRecord& list = lists_.emplace_back();
    // A list's levels lie side by side in levels_ from here on, so only the newest list can still
    // gain any.
    list.firstLevel = uint32_t(levels_.size()) & 0x0FFFFFFF;
    // Found under id 0 until \listid moves it, which lets an override that gives no \listid reach
    // a list without one.
    listById_[0] = int(lists_.size() - 1);
    return true;
}

void ListTable::setListId(int64_t id) {
    ListRecord& list = lists_.back();
    const int index = int(lists_.size() - 1);
    auto old = listById_.find(list.id);
    // Removes the entry under the former id, so that the list is found under one id at a time. If
    // two lists give the same id, the later one takes it over.
    if (old != listById_.end() && old->second == index) listById_.erase(old);
    list.id = id;
    listById_[id] = index;
}

bool ListTable::beginLevel() {
    ListRecord& list = lists_.back();
    // (The 28 bits of a level's index reach past the levels of any input a 32-bit program can hold.)
    if (list.levelCount >= kMaxListLevels || levels_.size() >= (1u << 28) || !entries_.take()) return false;
    editing_ = ListLevel{};
    levelText_.clear();
    // Packed before the push, while the pointer to the level before it is sure to hold.
    PackedLevel packed = pack(editing_, PackedLevel{}, levels_.empty() ? nullptr : &levels_.back());
    levels_.push_back(packed);
    ++list.levelCount;
    return true;
}

void ListTable::setLevelType(ListType type) {
    editing_.type = type;
    storeLevel();
}

void ListTable::setLevelAlignment(Alignment alignment) {
    editing_.markerAlignment = alignment;
    storeLevel();
}

void ListTable::setLevelStart(int startFrom) {
    editing_.startFrom = startFrom;
    storeLevel();
}

// Kept as read and not stored yet: finishLevel decodes it at the end of the level's group.
void ListTable::setLevelText(std::u16string text) { levelText_ = std::move(text); }

void ListTable::finishLevel(const LevelFormat& format) {
    if (!hasLevel()) return;
    ListLevel& level = editing_;
    level.leftIndent = twipsToPx(format.leftIndentTwips);
    level.firstIndent = 0;
    // The marker stands at the left indent plus the first-line indent: \li720 \fi-360 puts it at
    // 360 twips and the text at 720. A sum below zero is held at 0.
    level.markerIndent = std::max(0, twipsToPx(int64_t(format.leftIndentTwips) + format.firstIndentTwips));
    if (format.fontGiven) {
        // A font number without an entry leaves the level's name and character set as they were.
        if (const FontEntry* entry = format.font) {
            level.fontName = entry->name;
            // A symbol font keeps its character set: its marker is a glyph code, not a letter.
            level.fontCharset = entry->charset == kSymbolCharset                             ? kSymbolCharset
                                : format.useCharsetForUnicode || entry->charset < 0 ? kDefaultCharset
                                                                                     : entry->charset;
        }
    } else if (level.type != ListType::Bullet) {
        // A number without a font of its own takes the one its group's format resolves to; a
        // bullet keeps what a new level starts with.
        level.fontName = format.styles->wantedTextStyle(*format.chr).fontName;
        level.fontCharset = kDefaultCharset;
    }
    // 24 is the size of a reset format and so counts as none given.
    if (format.sizeDouble != 24) level.fontSizeDouble = format.sizeDouble;
    // \leveltext: a length, then the text with level placeholders 0..8.
    std::u16string shown;
    if (!levelText_.empty()) {
        // The first unit counts those that follow; the minimum keeps too large a count inside the
        // text. The units 3, 0, full stop, 1 give %0.%1, and anything after the counted units is
        // left out.
        size_t length = std::min<size_t>(levelText_[0], levelText_.size() - 1);
        for (size_t i = 1; i <= length; ++i) {
            char16_t c = levelText_[i];
            if (c < kMaxListLevels) {
                shown.push_back(u'%');
                shown.push_back(char16_t(u'0' + c));
            } else {
                shown.push_back(c);
            }
        }
    }
    unmapSymbolArea(shown);
    level.formatString = std::move(shown);
    storeLevel();
}

// Runs before and after each override, so that nothing carries over to the next. -1 stands for no
// \lfolevel met, no list of its own made and no base list found.
void ListTable::beginOverride() {
    overrideListId_ = 0;
    overrideLevel_ = -1;
    overrideList_ = overrideBase_ = -1;
}

// Lengthens the newest list, the override's own, to `upTo` levels. A level the base has is copied
// packed and shares its strings; past the base's end a default level fills the place. Each one
// takes from the share, so the list may end up shorter than asked.
void ListTable::copyBaseLevels(uint32_t upTo) {
    ListRecord& list = lists_.back();
    const ListRecord* base = overrideBase_ >= 0 ? &lists_[size_t(overrideBase_)] : nullptr;
    upTo = std::min<uint32_t>(upTo, kMaxListLevels);
    while (list.levelCount < upTo && levels_.size() < (1u << 28) && entries_.take()) {
        // A copy and not a reference into levels_, since the push below may move them.
        PackedLevel level;
        if (base && list.levelCount < base->levelCount) level = levels_[base->firstLevel + list.levelCount];
        levels_.push_back(level);
        ++list.levelCount;
    }
}

// An override gets a list of its own at its first \listlevel. With overrideLevel_ at 2, levels 0
// and 1 are copied from the base and level 2 starts afresh; finishOverride later adds the base's
// levels from 3 on.
bool ListTable::beginOverrideLevel() {
    if (overrideLevel_ < 0 || overrideLevel_ >= kMaxListLevels) return false;
    if (overrideList_ < 0) {
        if (!entries_.take()) return false;
        // Looked up once, so the override's \listid has to come before its first \listlevel.
        auto base = listById_.find(overrideListId_);
        overrideBase_ = base == listById_.end() ? -1 : base->second;
        ListRecord& list = lists_.emplace_back();
        list.firstLevel = uint32_t(levels_.size()) & 0x0FFFFFFF;
        // Carries the base's id but is not entered in listById_, so later overrides with that id
        // still find the base.
        if (overrideBase_ >= 0) list.id = lists_[size_t(overrideBase_)].id;
        overrideList_ = int(lists_.size() - 1);
    }
    copyBaseLevels(uint32_t(overrideLevel_));
    // One level for each \lfolevel: a second \listlevel in it is skipped.
    return lists_.back().levelCount == uint32_t(overrideLevel_) && beginLevel();
}

// An override with a list of its own gets the rest of the base's levels and points to that list;
// one without points straight to the base. If no list has the id, nothing is recorded, and
// paragraphs with this \ls get no marker.
void ListTable::finishOverride(int ls) {
    if (overrideList_ >= 0) {
        if (overrideBase_ >= 0) copyBaseLevels(lists_[size_t(overrideBase_)].levelCount);
        if (ls > 0) overrides_[ls].list = overrideList_;
    } else if (auto list = listById_.find(overrideListId_); list != listById_.end() && ls > 0) {
        overrides_[ls].list = list->second;
    }
    beginOverride();
}

// ---- Old-style numbering ----------------------------------------------------------------------

int ListTable::beginLegacy() {
    if (!legacyShare_.take()) return -1;
    // Starts as a number in the Symbol font. finishLegacy gives numbers another font, so this one
    // stays for a bullet that names none.
    LegacyList& legacy = legacy_.emplace_back();
    legacy.level.type = ListType::Decimal;
    legacy.level.fontName = u"Symbol";
    legacy.level.fontCharset = kSymbolCharset;
    legacy.level.leftIndent = 0;
    return int(legacy_.size() - 1);
}

void ListTable::applyLegacyWord(Cw word) {
    LegacyList& legacy = legacy_.back();
    ListType type = legacy.level.type;
    switch (word) {
    case Cw::kPnlvlblt: type = ListType::Bullet; legacy.bullet = true; break;
    case Cw::kPnucltr: type = ListType::UpperAlpha; break;
    case Cw::kPnlcltr: type = ListType::LowerAlpha; break;
    case Cw::kPnucrm: type = ListType::UpperRoman; break;
    case Cw::kPnlcrm: type = ListType::LowerRoman; break;
    case Cw::kPndec: case Cw::kPncard: case Cw::kPnord: case Cw::kPnordt: type = ListType::Decimal; break;
    default: break;  // \pnlvl \pnlvlbody \pnlvlcont keep the kind
    }
    // A number type ends an earlier \pnlvlblt, so the last word that sets a kind decides.
    if (type != ListType::Bullet) legacy.bullet = false;
    legacy.level.type = type;
}

void ListTable::setLegacyText(bool before, std::u16string text) {
    unmapSymbolArea(text);
    (before ? legacy_.back().before : legacy_.back().after) = std::move(text);
}

int ListTable::finishLegacy(const LevelFormat& format) {
    LegacyList& legacy = legacy_.back();
    // The texts ( and ) give (%0), shown as (3) when the counter is 3. A bullet has no
    // placeholder: its two texts are the whole marker, and if both are empty a default bullet
    // takes their place.
    legacy.level.formatString = legacy.before + (legacy.bullet ? u"" : u"%0") + legacy.after;
    if (legacy.bullet && legacy.level.formatString.empty()) legacy.level.formatString = u"\u00B7";
    if (format.fontGiven) {
        if (format.font) legacy.level.fontName = format.font->name;
        legacy.level.fontCharset =
            format.font && format.font->charset == kSymbolCharset ? kSymbolCharset : kDefaultCharset;
    } else if (!legacy.bullet) {
        legacy.level.fontName = format.styles->wantedTextStyle(*format.chr).fontName;
        legacy.level.fontCharset = kDefaultCharset;
    }
    // A definition like one of the last few (the levels of an outline, in turn) is that one again.
    const size_t last = legacy_.size() - 1;
    // With the new definition at 20 this looks at 19 down to 4. It comes after font and format are
    // settled, as they are compared too, and before a paragraph has been given the index, so the
    // new record can go.
    for (size_t earlier = last; earlier-- > 0 && last - earlier <= 16;) {
        const LegacyList& other = legacy_[earlier];
        if (other.level == legacy.level && other.before == legacy.before && other.after == legacy.after &&
            other.bullet == legacy.bullet) {
            legacy_.pop_back();
            legacyShare_.giveBack();
            return int(earlier);
        }
    }
    return int(last);
}

// ---- Numbering --------------------------------------------------------------------------------

int ListTable::resolve(ListRecord& list, StyleMapper& styles) {
    // The first paragraph that uses a list fixes its style; levels changed later would not show.
    if (list.sheetNo >= 0) return list.sheetNo;
    ListStyle style;
    style.lstId = list.id;
    for (uint32_t i = 0; i < list.levelCount; ++i) style.levels.push_back(unpack(levels_[list.firstLevel + i]));
    // Gives nextMarker a level to count on even when the list defined none.
    if (style.levels.empty()) style.levels.emplace_back();
    list.sheetNo = styles.listStyleFor(std::move(style));
    return list.sheetNo;
}

std::optional<ListMarker> ListTable::nextMarker(const ParaFormat& para, StyleMapper& styles) {
    int listNo = -1, level = 0;
    int32_t* countersNo = nullptr;
    if (para.listOverride > 0) {
        auto found = overrides_.find(para.listOverride);
        if (found == overrides_.end()) return std::nullopt;
        listNo = resolve(lists_[size_t(found->second.list)], styles);
        level = std::clamp(para.listLevel, 0, kMaxListLevels - 1);
        // The counters belong to the override, so two overrides of one list count apart.
        countersNo = &found->second.counters;
    } else if (para.legacyList >= 0) {
        LegacyList& legacy = legacy_[size_t(para.legacyList)];
        if (legacy.sheetNo < 0) {
            ListStyle style;
            style.levels.push_back(legacy.level);
            legacy.sheetNo = styles.listStyleFor(std::move(style));
        }
        listNo = legacy.sheetNo;
        // Keyed by the sheet's list number: \pn definitions that come to the same style continue
        // one count, and try_emplace leaves a count already begun alone.
        countersNo = &legacyCounters_.try_emplace(listNo, -1).first->second;
    } else {
        return std::nullopt;
    }
    const ListStyle& list = styles.sheet().list(listNo);
    // A paragraph set deeper than the list goes is numbered on the list's deepest level.
    level = std::min(level, int(list.levels.size()) - 1);
    if (level < 0) return std::nullopt;
    // Counters are made at the first marker, so definitions that no paragraph uses take none.
    if (*countersNo < 0) {
        *countersNo = int32_t(counters_.size());
        counters_.emplace_back().fill(0);
    }
    std::array<int, kMaxListLevels>& counters = counters_[size_t(*countersNo)];
    const ListLevel& levelStyle = list.levels[size_t(level)];
    // 0 marks a level not yet started, which takes its start value; otherwise the count goes up by
    // one. Paragraphs on levels 0, 1, 1, 0, 1, all starting from 1, count 1, 1, 2, 2, 1, because
    // the second one on level 0 puts the deeper levels back to 0.
    counters[size_t(level)] = counters[size_t(level)] == 0 ? levelStyle.startFrom : counters[size_t(level)] + 1;
    for (size_t deeper = size_t(level) + 1; deeper < counters.size(); ++deeper) counters[deeper] = 0;
    // Upper levels that no paragraph has used yet count as started: a first paragraph on level 1
    // with %0.%1 shows 1.1, and the next on level 0 counts 2.
    for (size_t upper = 0; upper < size_t(level); ++upper)
        if (counters[upper] == 0 && upper < list.levels.size()) counters[upper] = list.levels[upper].startFrom;
    return ListMarker{{listNo, level, counters[size_t(level)]}, markerText(list, level, counters)};
}

}  // namespace jov::richtext::rtf
