#pragma once
// Text-keyed maps stored as plain ordered entry lists, so that they keep their order in the data
// of the component or asset that holds them. SerialDictionary holds one value per key,
// SerializableDictionary a list of values per key. Keys compare exactly; the first entry wins.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

template <typename T>
struct DictionaryEntry {
    std::string key;
    T value{};
};

template <typename T>
class SerialDictionary {
public:
    std::vector<DictionaryEntry<T>> entries;

    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    std::vector<std::string> GetKeys() const {
        std::vector<std::string> keys;
        for (auto& e : entries) keys.push_back(e.key);
        return keys;
    }
    /// A copy of the first entry with the key: a later insert cannot leave it dangling.
    std::optional<DictionaryEntry<T>> GetEntry(std::string_view key) const {
        if (const auto* e = Find(key)) return *e;
        return std::nullopt;
    }
    /// The value, or the default value when the key is absent (nothing is added).
    T GetValue(std::string_view key) const {
        const auto* e = Find(key);
        return e ? e->value : T{};
    }
    T GetValues(std::string_view key) const { return GetValue(key); }
    void SetValue(std::string_view key, T value) {
        if (auto* e = Find(key)) e->value = std::move(value);
        else entries.push_back({std::string(key), std::move(value)});
    }
    /// Appends unless the key exists; an existing value is kept.
    void Add(std::string_view key, T value) {
        if (!Find(key)) entries.push_back({std::string(key), std::move(value)});
    }
    void Remove(std::string_view key) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->key == key) {
                entries.erase(it);
                return;
            }
    }
    size_t Count() const { return entries.size(); }
    T operator[](std::string_view key) const { return GetValue(key); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    const DictionaryEntry<T>* Find(std::string_view key) const {
        for (auto& e : entries)
            if (e.key == key) return &e;
        return nullptr;
    }
    DictionaryEntry<T>* Find(std::string_view key) {
        for (auto& e : entries)
            if (e.key == key) return &e;
        return nullptr;
    }
};

/// An entry of the multi-value map. Its list is held by reference, so that the list a caller got
/// from GetValues, or handed to Add, stays the map's own however the map grows.
template <typename T>
struct DictionaryEntryA {
    std::string key;
    std::shared_ptr<std::vector<T>> value = std::make_shared<std::vector<T>>();
};

template <typename T>
class SerializableDictionary {
public:
    using List = std::shared_ptr<std::vector<T>>;

    std::vector<DictionaryEntryA<T>> entries;

    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    std::vector<std::string> GetKeys() const {
        std::vector<std::string> keys;
        for (auto& e : entries) keys.push_back(e.key);
        return keys;
    }
    /// The stored list itself, so that changes show in the map; a new empty list, not stored, when
    /// the key is absent.
    List GetValues(std::string_view key) const {
        if (const auto* e = Find(key)) return e->value;
        return std::make_shared<std::vector<T>>();
    }
    void AddValue(std::string_view key, T value) {
        bool found = false;
        for (auto& e : entries)
            if (e.key == key) {
                e.value->push_back(value);
                found = true;
            }
        if (!found) entries.push_back({std::string(key), std::make_shared<std::vector<T>>(1, std::move(value))});
    }
    /// The first occurrence leaves each list of the key; an emptied entry stays.
    void RemoveValue(std::string_view key, const T& value) {
        for (auto& e : entries)
            if (e.key == key) {
                auto it = std::find(e.value->begin(), e.value->end(), value);
                if (it != e.value->end()) e.value->erase(it);
            }
    }
    /// Holds that very list (not a copy) under a new key; nothing when the key exists.
    void Add(std::string_view key, List values) {
        if (!ContainsKey(key))
            entries.push_back({std::string(key), values ? values : std::make_shared<std::vector<T>>()});
    }
    void Remove(std::string_view key) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->key == key) {
                entries.erase(it);
                return;
            }
    }
    size_t Count() const { return entries.size(); }

private:
    const DictionaryEntryA<T>* Find(std::string_view key) const {
        for (auto& e : entries)
            if (e.key == key) return &e;
        return nullptr;
    }
};
