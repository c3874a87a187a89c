// A cache that holds at most a fixed number of values, made on demand from their keys: when it is
// full, the least recently used value goes (its destructor releases whatever it holds) before a new
// one is made. The view keeps its platform objects (fonts, decoded pictures) in these, so that no
// document can use up the process's share of them.
#pragma once
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace jov {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(size_t capacity) : capacity_(capacity ? capacity : 1) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value of `key`, now the most recently used; null when it is not held.
    Value* find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->second;
    }

    // The value of `key`, made by make() when it is not held.
    template <class Make>
    Value& get(const Key& key, Make&& make) {
        if (Value* held = find(key)) return *held;
        if (order_.size() >= capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        order_.emplace_front(key, make());
        index_.emplace(key, order_.begin());
        return order_.front().second;
    }

    void erase(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return;
        order_.erase(found->second);
        index_.erase(found);
    }

    void clear() {
        index_.clear();
        order_.clear();
    }

    size_t size() const { return order_.size(); }
    size_t capacity() const { return capacity_; }

private:
    using Entry = std::pair<Key, Value>;
    size_t capacity_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace jov
