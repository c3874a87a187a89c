#include "richtext/encoding/canonical_composition.h"

#include <algorithm>

#include "common/utf8.h"
#include "richtext/document/text_clusters.h"
#include "richtext/encoding/unicode_composition_data.h"

namespace jov::richtext {

namespace {

using namespace unicode_data;

// Every character below U+0300 is a starter that composes with nothing before it.
constexpr char32_t kFirstComposing = 0x0300;
// Marks composed with one base at most; more go on in a piece of their own (Unicode's stream-safe
// format allows 30), so that reordering stays cheap whatever the input holds.
constexpr size_t kMaxMarks = 30;

constexpr char32_t kHangulFirst = 0xAC00, kHangulCount = 11172, kJamoL = 0x1100, kJamoV = 0x1161, kJamoT = 0x11A7;
constexpr char32_t kJamoLCount = 19, kJamoVCount = 21, kJamoTCount = 28;

template <typename Range>
const Range* rangeHolding(std::span<const Range> ranges, char32_t c) {
    auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                  [](char32_t value, const Range& range) { return value < char32_t(range.first); });
    if (after == ranges.begin() || c > std::prev(after)->last) return nullptr;
    return &*std::prev(after);
}

bool isComposing(char32_t c) {
    if (c < kFirstComposing) return false;
    return c < 0x10000 ? rangeHolding(composing16(), c) != nullptr : rangeHolding(composing32(), c) != nullptr;
}

uint8_t combiningClass(char32_t c) {
    if (c < kFirstComposing) return 0;
    auto classOf = [](const auto* range) { return range ? range->combiningClass : uint8_t(0); };
    return c < 0x10000 ? classOf(rangeHolding(combiningClasses16(), c)) : classOf(rangeHolding(combiningClasses32(), c));
}

// The entry of a table sorted by `key` whose key is `value`, or null.
template <typename Entry, typename Key>
const Entry* find(std::span<const Entry> table, char32_t value, Key key) {
    auto found = std::lower_bound(table.begin(), table.end(), value,
                                  [&](const Entry& entry, char32_t v) { return char32_t(key(entry)) < v; });
    return found != table.end() && char32_t(key(*found)) == value ? &*found : nullptr;
}

// One level of the canonical decomposition of `c`: false if it has none.
bool decomposeOnce(char32_t c, char32_t& first, char32_t& second) {
    auto set = [&](const auto* entry, char32_t secondValue) {
        if (entry) first = entry->first, second = secondValue;
        return entry != nullptr;
    };
    if (c < 0x10000) {
        const auto composed = compositions16();
        const uint16_t* order = find(compositeOrder(), c, [&](uint16_t i) { return composed[i].composite; });
        if (order) return set(&composed[*order], composed[*order].second);
        const auto* pair = find(pairs16(), c, [](const Decomposition16& d) { return d.code; });
        if (pair) return set(pair, pair->second);
        if (set(find(singletons16(), c, [](const Singleton16& s) { return s.code; }), 0)) return true;
    }
    // Entries with any code point beyond the BMP, such as the few BMP ideographs that map beyond it.
    for (const Composition32& entry : compositions32())  // a dozen entries
        if (entry.composite == c) return set(&entry, entry.second);
    const auto* pair = find(pairs32(), c, [](const Decomposition32& d) { return d.code; });
    if (pair) return set(pair, pair->second);
    if (char32_t target = supplementSingleton(c)) {
        first = target, second = 0;
        return true;
    }
    return set(find(singletons32(), c, [](const Singleton32& s) { return s.code; }), 0);
}

void decompose(char32_t c, std::u32string& out) {
    char32_t first, second;
    if (!decomposeOnce(c, first, second)) {
        out.push_back(c);
        return;
    }
    decompose(first, out);  // at most four levels deep
    if (second) decompose(second, out);
}

template <typename Entry>
char32_t findComposite(std::span<const Entry> table, char32_t first, char32_t second) {
    auto found = std::lower_bound(table.begin(), table.end(), std::pair{first, second},
                                  [](const Entry& entry, std::pair<char32_t, char32_t> value) {
                                      return std::pair<char32_t, char32_t>{entry.first, entry.second} < value;
                                  });
    return found != table.end() && found->first == first && found->second == second ? found->composite : 0;
}

char32_t composite(char32_t first, char32_t second) {
    if (first - kJamoL < kJamoLCount && second - kJamoV < kJamoVCount)
        return kHangulFirst + ((first - kJamoL) * kJamoVCount + (second - kJamoV)) * kJamoTCount;
    if (first - kHangulFirst < kHangulCount && (first - kHangulFirst) % kJamoTCount == 0 &&
        second - kJamoT - 1 < kJamoTCount - 1)
        return first + (second - kJamoT);
    const char32_t found = first < 0x10000 && second < 0x10000 ? findComposite(compositions16(), first, second) : 0;
    return found ? found : findComposite(compositions32(), first, second);
}

// The code point at `i` (a lone surrogate stands for itself) and its length in units.
char32_t codePointAt(std::u16string_view text, size_t i, size_t& length) {
    const char16_t c = text[i];
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
        length = 2;
        return 0x10000 + (char32_t(c - 0xD800) << 10) + char32_t(text[i + 1] - 0xDC00);
    }
    length = 1;
    return c;
}

// Where the code point that ends just before `i` begins.
size_t previousCodePoint(std::u16string_view text, size_t i) {
    return i >= 2 && isLowSurrogate(text[i - 1]) && isHighSurrogate(text[i - 2]) ? i - 2 : i - 1;
}

// Most text has nothing to compose: it is skipped a block at a time, in a loop that compilers turn
// into a few vector instructions.
constexpr size_t kBlock = 32;
bool blockHasComposing(const char16_t* units) {
    char16_t found = 0;
    for (size_t k = 0; k < kBlock; ++k) found |= char16_t(units[k] >= kFirstComposing);
    return found != 0;
}

size_t nextComposing(std::u16string_view text, size_t i) {
    while (i < text.size()) {
        while (i + kBlock <= text.size() && !blockHasComposing(text.data() + i)) i += kBlock;
        for (size_t blockEnd = std::min(text.size(), i + kBlock), length; i < blockEnd; i += length) {
            if (text[i] < kFirstComposing) {
                length = 1;
                continue;
            }
            if (isComposing(codePointAt(text, i, length))) return i;
        }
    }
    return text.size();
}

// NFC of one sequence: canonical decomposition, canonical order, then composition onto the base.
void composeSequence(std::u32string& s) {
    std::u32string decomposed;
    for (char32_t c : s) decompose(c, decomposed);
    s.swap(decomposed);
    // Marks of lower class go first; a stable insertion sort (the sequence is short).
    for (size_t i = 1; i < s.size(); ++i) {
        const uint8_t cls = combiningClass(s[i]);
        if (cls == 0) continue;
        for (size_t j = i; j > 0 && combiningClass(s[j - 1]) > cls; --j) std::swap(s[j - 1], s[j]);
    }
    // A mark composes with the base unless a mark of the same or a higher class stands between them;
    // a sequence that begins with a mark has no base (class 256 blocks everything).
    size_t base = 0, kept = 1;
    int lastClass = combiningClass(s[0]) ? 256 : 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const char32_t c = s[i];
        const int cls = combiningClass(c);
        const char32_t composed = lastClass < cls || lastClass == 0 ? composite(s[base], c) : 0;
        if (composed) {
            s[base] = composed;
            continue;
        }
        if (cls == 0) base = kept;
        lastClass = cls;
        s[kept++] = c;
    }
    s.resize(kept);
}


}  // namespace

void composeCanonical(std::u16string& text, size_t from) {
    size_t at = nextComposing(text, from);
    if (at == text.size()) return;
    std::u16string out;
    out.reserve(text.size());
    std::u32string sequence;
    size_t copied = 0;  // text before this is in `out`
    while (at < text.size()) {
        // The sequence begins at the base: the last starter before the mark, if it is near.
        size_t start = at;
        for (size_t back = 0, length; start > copied && back < kMaxMarks; ++back) {
            const size_t previous = previousCodePoint(text, start);
            start = previous;
            if (combiningClass(codePointAt(text, previous, length)) == 0) break;
        }
        sequence.clear();
        size_t end = start, length;
        sequence.push_back(codePointAt(text, end, length));
        for (end += length; end < text.size() && sequence.size() <= kMaxMarks; end += length) {
            const char32_t c = codePointAt(text, end, length);
            if (end >= at && !isComposing(c)) break;
            sequence.push_back(c);
        }
        composeSequence(sequence);
        out.append(text, copied, start - copied);
        for (const char32_t c : sequence) appendUtf16(out, c);
        copied = end;
        at = nextComposing(text, end);
    }
    out.append(text, copied);
    text.swap(out);
}

size_t leadingMarksLength(std::u16string_view text) {
    size_t i = 0;
    for (size_t length; i < text.size() && text[i] >= kFirstComposing; i += length)
        if (!isComposing(codePointAt(text, i, length))) break;
    return i;
}

}  // namespace jov::richtext
