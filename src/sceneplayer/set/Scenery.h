#pragma once
// Tags an object of a set so that story nodes can find it by tag.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

class Scenery : public Component {
public:
    std::string myId;
    std::vector<std::string> myTags;

    /// The object of the first Scenery in the loaded scenes that carries the tag; none for "".
    static Ref<Object> Find(const std::string& tag);
    bool HasTag(const std::string& tag) const;
    void SetTag(const std::string& tag);
    void AddTag(const std::string& tag);
    void ClearTags() { myTags.clear(); }
    /// The first tag, or "".
    std::string GetTag() const;

    static void Describe(Type<Scenery>& type);
};
