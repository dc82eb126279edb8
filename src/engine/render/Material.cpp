/*
 * Builds materials from a shader looked up by name and settles which render queue applies.
 */
#include "engine/render/Material.h"

#include "engine/core/Errors.h"

namespace gfx {

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : myShader(std::move(shader)), myName(std::move(name)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) throw ArgumentError("no shader named " + std::string(shaderName));
    return std::make_shared<Material>(std::move(shader), std::string(shaderName));
}

int Material::RenderQueue() const {
    // Any negative value counts as unset, so 0 is a valid queue; without a shader the answer is
    // 2000.
    if (myQueue >= 0) return myQueue;
    return myShader ? myShader->Queue() : 2000;
}

} // namespace gfx
