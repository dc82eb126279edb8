#pragma once
// A GPU program by name, loaded from the data folder (shaders/NAME.vert and shaders/NAME.frag, see
// ShaderConventions.h), with its render state and queue from pragmas and a table of its uniforms.
// Programs are made once per name and shared. Global shader values, which every draw falls back
// on, live here too.

#include "engine/core/Math.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class Texture;

class Shader {
public:
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// The named program, loaded on first request; null (and an error logged) when it is missing or
    /// does not compile.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// A program from source text (the prelude is added as for files); null when it does not compile.
    static std::shared_ptr<Shader> FromSource(std::string name, std::string_view vertex, std::string_view fragment);
    /// Forgets every loaded program (they stay alive while materials hold them).
    static void ClearCache();

    const std::string& Name() const { return myName; }
    uint32_t Program() const { return myProgram; }
    /// The uniform's location, or -1.
    int Location(std::string_view uniform) const;
    const RenderState& State() const { return myState; }
    int Queue() const { return myQueue; }
    /// Values that uniforms take when nothing else sets them (`#pragma hv_default NAME x [y z w]`).
    const PropertySheet& Defaults() const { return myDefaults; }
    /// The shader that draws the same geometry again after this one (an outline), or null.
    std::shared_ptr<Shader> NextPass() const;

    /// Makes this the current program.
    void Use() const;

    // ---- global shader values, read by every draw whose renderer and material leave them unset ----
    static void SetGlobalFloat(std::string_view name, float value) { Globals().SetFloat(name, value); }
    static void SetGlobalInt(std::string_view name, int value) { Globals().SetInt(name, value); }
    static void SetGlobalColor(std::string_view name, Color value) { Globals().SetColor(name, value); }
    static void SetGlobalVector(std::string_view name, Vec4 value) { Globals().SetVector(name, value); }
    static void SetGlobalMatrix(std::string_view name, const Mat4& value) { Globals().SetMatrix(name, value); }
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
        Globals().SetTexture(name, std::move(value));
    }
    static float GetGlobalFloat(std::string_view name) { return Globals().GetFloat(name); }
    static int GetGlobalInt(std::string_view name) { return Globals().GetInt(name); }
    static Color GetGlobalColor(std::string_view name) { return Globals().GetColor(name); }
    static Vec4 GetGlobalVector(std::string_view name) { return Globals().GetVector(name); }
    static PropertySheet& Globals();

    /// One active uniform of the program, as the draw pass sets it.
    struct Uniform {
        int id = -1; // property id of its name (without "[0]")
        int location = -1;
        uint32_t type = 0; // GL type
        int count = 1;
        int unit = -1;    // texture unit of a sampler
        int builtin = -1; // index among the draw pass's own values, or -1
        bool normalMap = false;
    };
    const std::vector<Uniform>& Uniforms() const { return myUniforms; }

private:
    Shader() = default;
    static std::shared_ptr<Shader> Build(std::string name, std::string_view vertex, std::string_view fragment);
    void ReadUniforms();
    void ReadPragmas(std::string_view source);

    std::string myName;
    uint32_t myProgram = 0;
    RenderState myState;
    int myQueue = 2000;
    std::string myNextPass;
    mutable std::weak_ptr<Shader> myNext;
    std::vector<Uniform> myUniforms;
    PropertySheet myDefaults;
};

using ShaderPtr = std::shared_ptr<Shader>;

} // namespace gfx
