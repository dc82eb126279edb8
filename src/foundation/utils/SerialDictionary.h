#pragma once
// Text-keyed maps stored as plain ordered entry lists, so that they keep their order in the data
// of the component or asset that holds them. SerialDictionary holds one value per key,
// SerializableDictionary a list of values per key. Keys compare exactly; the first entry wins.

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
    DictionaryEntry<T>* GetEntry(std::string_view key) { return Find(key); }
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

template <typename T>
struct DictionaryEntryA {
    std::string key;
    std::vector<T> value;
};

template <typename T>
class SerializableDictionary {
public:
    std::vector<DictionaryEntryA<T>> entries;

    bool ContainsKey(std::string_view key) const {
        for (auto& e : entries)
            if (e.key == key) return true;
        return false;
    }
    std::vector<std::string> GetKeys() const {
        std::vector<std::string> keys;
        for (auto& e : entries) keys.push_back(e.key);
        return keys;
    }
    /// The stored list itself, so that changes show in the map; a fresh empty list when absent.
    std::vector<T>& GetValues(std::string_view key) {
        for (auto& e : entries)
            if (e.key == key) return e.value;
        myScratch.clear();
        return myScratch;
    }
    void AddValue(std::string_view key, T value) {
        bool found = false;
        for (auto& e : entries)
            if (e.key == key) {
                e.value.push_back(value);
                found = true;
            }
        if (!found) entries.push_back({std::string(key), {std::move(value)}});
    }
    /// The first occurrence leaves each list of the key; an emptied entry stays.
    void RemoveValue(std::string_view key, const T& value) {
        for (auto& e : entries)
            if (e.key == key)
                for (auto it = e.value.begin(); it != e.value.end(); ++it)
                    if (*it == value) {
                        e.value.erase(it);
                        break;
                    }
    }
    void Add(std::string_view key, std::vector<T> values) {
        if (!ContainsKey(key)) entries.push_back({std::string(key), std::move(values)});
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
    std::vector<T> myScratch; // what GetValues answers for an absent key; never part of the map
};
