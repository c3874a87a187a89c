// The view's decoded pictures, held to a budget of bytes and a number of entries: a new one first
// releases the least recently drawn until it fits. The entries' count bounds the platform objects
// (a metafile is a GDI object), the bytes bound the memory, whatever the document holds.
#pragma once
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace jov::richtext {

template <class Key, class Value, class Hash = std::hash<Key>>
class PixelBudgetCache {
public:
    PixelBudgetCache(size_t budgetBytes, size_t maxEntries) : budget_(budgetBytes), maxEntries_(maxEntries ? maxEntries : 1) {}
    PixelBudgetCache(const PixelBudgetCache&) = delete;
    PixelBudgetCache& operator=(const PixelBudgetCache&) = delete;

    // The value of `key`, now the most recently drawn; null when it is not held.
    Value* find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->value;
    }

    // Holds `value` for `key` (in place of any value it had), costing `bytes`; the least recently
    // drawn go first until it fits. One that alone is over the budget is held alone.
    Value& put(const Key& key, Value value, size_t bytes) {
        erase(key);
        while (!order_.empty() && (order_.size() >= maxEntries_ || bytes_ + bytes > budget_)) {
            bytes_ -= order_.back().bytes;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
        order_.push_front(Entry{key, std::move(value), bytes});
        index_.emplace(key, order_.begin());
        bytes_ += bytes;
        return order_.front().value;
    }

    void erase(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return;
        bytes_ -= found->second->bytes;
        order_.erase(found->second);
        index_.erase(found);
    }

    void clear() {
        index_.clear();
        order_.clear();
        bytes_ = 0;
    }

    size_t size() const { return order_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Key key;
        Value value;
        size_t bytes;
    };
    size_t budget_, maxEntries_, bytes_ = 0;
    std::list<Entry> order_;  // most recently drawn first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace jov::richtext
