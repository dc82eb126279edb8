/*
 * Turns a JSON descriptor into an object tree by looking up the builder it names and running that
 * through the engine's template registry. RegisterLoader hooks LoadTemplate into the resource
 * store, and LoadTemplate searches the map that RegisterBuilder fills, so a kind must be
 * registered before a descriptor naming it is loaded. Root and Instantiate then serve the tree,
 * asking the registry for it when the asset holds none.
 */
#include "foundation/assets/TemplateAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {
// A local static exists by the first RegisterBuilder call, even one made during static
// initialisation.
std::map<std::string, TemplateAsset::Builder, std::less<>>& Builders() {
    static std::map<std::string, TemplateAsset::Builder, std::less<>> builders;
    return builders;
}

std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto doc = io::ParseJson(text.str(), &error);
    // A file that cannot be opened gives empty text and ends here too. Each test guards the one
    // after it.
    if (!doc || !doc->is_object() || !doc->contains("Template") || !(*doc)["Template"].is_string()) {
        Log::Error("TemplateAsset", "Load", "{} is no template descriptor {}", file, error);
        return nullptr;
    }
    std::string kind = (*doc)["Template"].get<std::string>();
    auto builder = Builders().find(kind);
    if (builder == Builders().end()) {
        Log::Error("TemplateAsset", "Load", "{} names the unknown template kind '{}'", file, kind);
        return nullptr;
    }
    // The engine's template holder keeps the built tree; a failed build leaves no template behind.
    bool failed = false;
    Templates::Register(file, [build = builder->second, file, &failed](Object& root) {
        try {
            build(root, file);
        } catch (...) {
            failed = true;
            throw;
        }
    });
    Ref<Object> root = Templates::Get(file);
    // A tree may exist although its builder threw half way, so it is destroyed and an empty
    // builder takes over the path.
    if (failed || !root) {
        if (root) Object::Destroy(root, DestroyMode::Immediate);
        Templates::Register(file, [](Object&) {});
        return nullptr;
    }
    auto asset = std::make_shared<TemplateAsset>();
    asset->root = root;
    asset->templatePath = file;
    asset->rebuild = builder->second;
    return asset;
}
} // namespace

TemplateAsset::~TemplateAsset() {
    // Registering the descriptor again drops the tree built from it; a later Root builds it anew. A
    // tree that a newer load of the same file replaced is gone already.
    if (root && !templatePath.empty() && rebuild)
        Templates::Register(templatePath, [build = rebuild, file = templatePath](Object& tree) { build(tree, file); });
}

Ref<Object> TemplateAsset::Root() const {
    if (root || templatePath.empty()) return root;
    return Templates::Get(templatePath);
}

Ref<Object> TemplateAsset::Instantiate(const Ref<Object>& parent) const {
    Ref<Object> tree = Root();
    if (!tree) return {};
    return Object::Instantiate(*tree, parent);
}

void TemplateAsset::RegisterBuilder(std::string kind, Builder builder) {
    // Registering a kind again replaces its builder for later loads; assets already loaded keep
    // their own copy in rebuild.
    Builders()[std::move(kind)] = std::move(builder);
}

void TemplateAsset::RegisterLoader() {
    if (io::Resources::HasLoader<TemplateAsset>()) return;
    io::Resources::Register<TemplateAsset>({".json"}, &LoadTemplate);
}
