#pragma once
// A view of a dictionary through which values can be read and overwritten but entries can be
// neither added through Add nor removed nor cleared: the form in which archives hand out their
// records. Writing by key still goes through to the dictionary, a new key included.

#include "engine/core/Errors.h"
#include "foundation/utils/OrderedMap.h"

#include <memory>
#include <stdexcept>

/// An operation that a class deliberately does not offer.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <typename TKey, typename TValue>
class DictionaryReadOnlyKeys {
public:
    using Map = OrderedMap<TKey, TValue>;

    DictionaryReadOnlyKeys() : myMap(std::make_shared<Map>()) {}
    explicit DictionaryReadOnlyKeys(std::shared_ptr<Map> map) : myMap(std::move(map)) {}
    virtual ~DictionaryReadOnlyKeys() = default;

    /// Read by key; an absent key throws OutOfRangeError.
    virtual const TValue& At(const TKey& key) const {
        if (const TValue* v = myMap->Find(key)) return *v;
        throw OutOfRangeError("The given key was not present in the dictionary.");
    }
    /// Write by key: replaces, or adds a key that the dictionary lacks.
    virtual void Put(const TKey& key, TValue value) { myMap->Set(key, std::move(value)); }
    virtual std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        for (auto& [k, v] : *myMap) out.push_back(k);
        return out;
    }
    virtual bool ContainsKey(const TKey& key) const { return myMap->ContainsKey(key); }
    virtual void Add(const TKey&, TValue) { throw NotImplementedError("DictionaryReadOnlyKeys::Add"); }
    virtual bool Remove(const TKey&) { return false; }
    virtual bool TryGetValue(const TKey& key, TValue& value) const {
        if (const TValue* v = myMap->Find(key)) {
            value = *v;
            return true;
        }
        value = TValue{};
        return false;
    }
    virtual size_t Count() const { return myMap->Count(); }
    virtual bool IsReadOnly() const { return true; }
    virtual void Clear() { throw NotImplementedError("DictionaryReadOnlyKeys::Clear"); }

    /// The value or none, without copying.
    const TValue* Find(const TKey& key) const { return myMap->Find(key); }
    /// The wrapped dictionary, read-only; copy it to remove keys.
    const Map& Wrapped() const { return *myMap; }
    auto begin() const { return myMap->begin(); }
    auto end() const { return myMap->end(); }

private:
    std::shared_ptr<Map> myMap;
};
