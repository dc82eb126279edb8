#pragma once
// An object tree held as a catalogue asset (a set, the character template): its root lives inactive
// among the engine's templates and is copied with Instantiate. The resource store reads it from a
// small JSON file whose "Template" names the builder that layers above register, so that the
// catalogue can hand out trees that are assembled in code from generated files.

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>

class TemplateAsset {
public:
    /// Builds the tree into `root` from the descriptor file at `file` (throws on a broken file).
    using Builder = std::function<void(Object& root, const std::string& file)>;

    TemplateAsset() = default;
    TemplateAsset(const TemplateAsset&) = delete;
    TemplateAsset& operator=(const TemplateAsset&) = delete;
    /// The engine forgets the tree built from a descriptor once the store lets the asset go, with the
    /// meshes and pictures that only it holds: a set or a prop of a scene long over would stay in
    /// memory otherwise, for as long as the game runs.
    ~TemplateAsset();

    /// The built tree.
    Ref<Object> root;
    /// The engine template it was registered as, when read from a descriptor; built again on demand
    /// after the engine forgot its templates.
    std::string templatePath;
    /// What builds the tree from the descriptor, for the engine to build it again.
    Builder rebuild;

    /// The tree (built again when needed), or empty.
    Ref<Object> Root() const;
    /// A new active copy under `parent`; empty when the template is gone.
    Ref<Object> Instantiate(const Ref<Object>& parent = {}) const;

    static void RegisterBuilder(std::string kind, Builder builder);
    /// Registers the resource-store loader for ".json" descriptors (once).
    static void RegisterLoader();
};
