#pragma once
// Assembles a set template from the files the set forge writes: the glTF model, then the dressing
// file's materials, lights, hidden objects, and the Set, SetLighting, Variant and Scenery components
// with their fields wired to objects named by their path below the root. A hand prop is the model
// and its materials only.

#include "engine/core/Object.h"

#include <string>

class SetTemplate {
public:
    /// The kind that a set's dressing file names under "Template".
    static constexpr const char* KIND = "Set";
    /// The kind that a hand prop's dressing file names.
    static constexpr const char* PROP_KIND = "Prop";
    /// Builds into `root` from the dressing file; throws FormatError for a broken one.
    static void Build(Object& root, const std::string& dressingFile);
    /// A hand prop: the model with its materials, marked as a prop.
    static void BuildProp(Object& root, const std::string& dressingFile);
    /// The object at a path of names below `root` ("" is the root); none when a name is missing.
    static Ref<Object> At(const Object& root, const std::string& path);
};
