#pragma once
// A shader plus named values (floats, ints, colours, vectors, textures, matrices). Materials are shared
// between renderers; Copy() gives an independent one, and a renderer's property block overrides values
// for that renderer alone.

#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>

namespace gfx {

class Material : public PropertySheet {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    /// A material with the named shader; throws ArgumentError when there is no such shader.
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    const std::shared_ptr<Shader>& GetShader() const { return myShader; }
    void SetShader(std::shared_ptr<Shader> shader) { myShader = std::move(shader); }
    const std::string& Name() const { return myName; }
    void SetName(std::string name) { myName = std::move(name); }
    /// The render queue: its own when set, else the shader's.
    int RenderQueue() const;
    /// -1 goes back to the shader's queue.
    void SetRenderQueue(int queue) { myQueue = queue; }

    // The names that most shaders read.
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_BaseMap", std::move(texture)); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainColor(Color color) { SetColor("_Color", color); }
    Color MainColor() const { return Has("_Color") ? GetColor("_Color") : Color::White(); }

private:
    std::shared_ptr<Shader> myShader;
    std::string myName;
    int myQueue = -1;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace gfx
