// The view's decoded pictures, held to a budget of bytes and a number of entries: a new one first
// releases the least recently drawn until it fits. The entries' count bounds the platform objects
// (a metafile is a GDI object), the bytes bound the memory, whatever the document holds. A few dozen
// entries at most: a search along them costs nothing beside a picture's drawing.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace jov::richtext {

template <class Key, class Value>
class PixelBudgetCache {
public:
    PixelBudgetCache(size_t budgetBytes, size_t maxEntries) : budget_(budgetBytes), maxEntries_(maxEntries ? maxEntries : 1) {}
    PixelBudgetCache(const PixelBudgetCache&) = delete;
    PixelBudgetCache& operator=(const PixelBudgetCache&) = delete;

    // The value of `key`, now the most recently drawn; null when it is not held.
    Value* find(const Key& key) {
        const auto found = position(key);
        if (found == entries_.end()) return nullptr;
        std::rotate(found, found + 1, entries_.end());
        return &entries_.back().value;
    }

    // Holds `value` for `key` (in place of any value it had), costing `bytes`; the least recently
    // drawn go first until it fits. One that alone is over the budget is held alone.
    Value& put(const Key& key, Value value, size_t bytes) {
        erase(key);
        while (!entries_.empty() && (entries_.size() >= maxEntries_ || bytes_ + bytes > budget_)) {
            bytes_ -= entries_.front().bytes;
            entries_.erase(entries_.begin());
        }
        entries_.push_back(Entry{key, std::move(value), bytes});
        bytes_ += bytes;
        return entries_.back().value;
    }

    void erase(const Key& key) {
        const auto found = position(key);
        if (found == entries_.end()) return;
        bytes_ -= found->bytes;
        entries_.erase(found);
    }

    void clear() {
        entries_.clear();
        bytes_ = 0;
    }

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Key key;
        Value value;
        size_t bytes;
    };
    auto position(const Key& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.key == key; });
    }

    size_t budget_, maxEntries_, bytes_ = 0;
    std::vector<Entry> entries_;  // the least recently drawn first
};

}  // namespace jov::richtext
