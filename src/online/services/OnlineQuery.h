#pragma once
// A filtered query over a collection group of the document database: every collection of that
// name at any depth, with equality, where-in and array-contains filters applied in that order.

#include "engine/io/Json.h"

#include <memory>
#include <string>
#include <vector>

class OnlineQuery {
public:
    struct entry {
        std::string key; // one top-level field; a "." is part of the name
        Json value;      // for where-in: a list of values
    };

    static std::shared_ptr<OnlineQuery> Create(std::string collection) {
        auto q = std::make_shared<OnlineQuery>();
        q->collection = std::move(collection);
        return q;
    }
    OnlineQuery& WhereEqualTo(std::string key, Json value) {
        myWhereEqualToEntries.push_back({std::move(key), std::move(value)});
        return *this;
    }
    OnlineQuery& WhereIn(std::string key, std::vector<Json> values) {
        myWhereInEntries.push_back({std::move(key), Json(std::move(values))});
        return *this;
    }
    OnlineQuery& WhereArrayContains(std::string key, Json value) {
        myWhereArrayContains.push_back({std::move(key), std::move(value)});
        return *this;
    }
    const std::vector<entry>& WhereEqualTo() const { return myWhereEqualToEntries; }
    const std::vector<entry>& WhereIn() const { return myWhereInEntries; }
    const std::vector<entry>& WhereArrayContains() const { return myWhereArrayContains; }

    std::string collection;

private:
    std::vector<entry> myWhereEqualToEntries;
    std::vector<entry> myWhereInEntries;
    std::vector<entry> myWhereArrayContains;
};
