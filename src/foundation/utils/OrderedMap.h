#pragma once
// A map that keeps insertion order, for records whose key order is part of their form (a
// character record lists its 76 keys in field order). Look-ups past a handful of entries go
// through a hash index built on demand.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    size_t Count() const { return myEntries.size(); }
    bool Empty() const { return myEntries.empty(); }
    bool ContainsKey(const K& key) const { return IndexOf(key) != NPOS; }
    const V* Find(const K& key) const {
        size_t i = IndexOf(key);
        return i == NPOS ? nullptr : &myEntries[i].second;
    }
    V* Find(const K& key) {
        size_t i = IndexOf(key);
        return i == NPOS ? nullptr : &myEntries[i].second;
    }
    /// Replaces the value of an existing key in its place, or appends.
    V& Set(const K& key, V value) {
        size_t i = IndexOf(key);
        if (i != NPOS) return myEntries[i].second = std::move(value);
        myEntries.emplace_back(key, std::move(value));
        if (myIndexed) myIndex.emplace(key, myEntries.size() - 1);
        return myEntries.back().second;
    }
    /// Appends only when the key is new; answers whether it was added.
    bool TryAdd(const K& key, V value) {
        if (IndexOf(key) != NPOS) return false;
        myEntries.emplace_back(key, std::move(value));
        if (myIndexed) myIndex.emplace(key, myEntries.size() - 1);
        return true;
    }
    V& operator[](const K& key) {
        size_t i = IndexOf(key);
        if (i != NPOS) return myEntries[i].second;
        return Set(key, V{});
    }
    bool Remove(const K& key) {
        size_t i = IndexOf(key);
        if (i == NPOS) return false;
        myEntries.erase(myEntries.begin() + long(i));
        myIndexed = false;
        myIndex.clear();
        return true;
    }
    void Clear() {
        myEntries.clear();
        myIndex.clear();
        myIndexed = false;
    }
    void Reserve(size_t n) { myEntries.reserve(n); }
    const std::vector<Entry>& Entries() const { return myEntries; }
    auto begin() const { return myEntries.begin(); }
    auto end() const { return myEntries.end(); }
    auto begin() { return myEntries.begin(); }
    auto end() { return myEntries.end(); }

private:
    static constexpr size_t NPOS = size_t(-1);
    static constexpr size_t LINEAR_LIMIT = 12;

    size_t IndexOf(const K& key) const {
        if (myEntries.size() <= LINEAR_LIMIT) {
            for (size_t i = 0; i < myEntries.size(); ++i)
                if (myEntries[i].first == key) return i;
            return NPOS;
        }
        if (!myIndexed) {
            myIndex.clear();
            for (size_t i = 0; i < myEntries.size(); ++i) myIndex.emplace(myEntries[i].first, i);
            myIndexed = true;
        }
        auto it = myIndex.find(key);
        return it == myIndex.end() ? NPOS : it->second;
    }

    std::vector<Entry> myEntries;
    mutable std::unordered_map<K, size_t> myIndex;
    mutable bool myIndexed = false;
};
