/*
 * Answers tag lookups by walking the Scenery components on each call; no index is kept, so a
 * changed tag list counts from the next Find.
 */
#include "sceneplayer/set/Scenery.h"

#include "engine/core/Scene.h"

#include <algorithm>

Ref<Object> Scenery::Find(const std::string& tag) {
    // Without this, "" would match a component whose list holds an empty string.
    if (tag.empty()) return {};
    for (auto& s : SceneManager::FindObjectsOfType<Scenery>(true))
        if (s->HasTag(tag)) return s->ObjectRef();
    return {};
}

bool Scenery::HasTag(const std::string& tag) const {
    return std::find(myTags.begin(), myTags.end(), tag) != myTags.end();
}

void Scenery::SetTag(const std::string& tag) { myTags = {tag}; }

void Scenery::AddTag(const std::string& tag) {
    if (!HasTag(tag)) myTags.push_back(tag);
}

std::string Scenery::GetTag() const { return myTags.empty() ? std::string() : myTags.front(); }

void Scenery::Describe(Type<Scenery>& type) {
    type.Streamed("myId", &Scenery::myId).Streamed("myTags", &Scenery::myTags);
}
