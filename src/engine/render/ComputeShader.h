#pragma once
// Kernels by name: shaders/NAME.comp holds one or more kernels, each a function `void K()` named by a
// `#pragma kernel K` line; every kernel runs in 8x8 groups. Images must be RGBA8 or RGBA16F textures
// declared `layout(binding = N, rgba8) readonly` or `writeonly` (one texture may be bound as both to
// read and write each pixel in place); storage buffers with
// `layout(std430, binding = N)`. Tables larger than uniform space (ramps) go as a buffer or a texture.
// Values set on the shader reach every kernel; textures and buffers are set per kernel.

#include "engine/core/Math.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class ComputeShader {
public:
    static constexpr int GROUP_SIZE = 8;
    /// Groups that cover `pixels` along one axis.
    static int GroupsFor(int pixels) { return (pixels + GROUP_SIZE - 1) / GROUP_SIZE; }

    ~ComputeShader();
    ComputeShader(const ComputeShader&) = delete;
    ComputeShader& operator=(const ComputeShader&) = delete;

    /// The named kernels, loaded once; null (and an error logged) when missing or broken.
    static std::shared_ptr<ComputeShader> Find(std::string_view name);
    static std::shared_ptr<ComputeShader> FromSource(std::string name, std::string_view source);
    /// Forgets every loaded shader (they stay alive while held).
    static void ClearCache();

    const std::string& Name() const { return myName; }
    /// The kernel's index, or -1.
    int FindKernel(std::string_view kernel) const;
    bool HasKernel(std::string_view kernel) const { return FindKernel(kernel) >= 0; }

    void SetFloat(std::string_view name, float value) { myValues.SetFloat(name, value); }
    void SetInt(std::string_view name, int value) { myValues.SetInt(name, value); }
    void SetVector(std::string_view name, Vec4 value) { myValues.SetVector(name, value); }
    void SetColor(std::string_view name, Color value) { myValues.SetColor(name, value); }
    void SetMatrix(std::string_view name, const Mat4& value) { myValues.SetMatrix(name, value); }
    /// A uniform array of floats or vec4s (small ones; ramps go in buffers).
    void SetFloats(std::string_view name, std::span<const float> values);
    void SetVectors(std::string_view name, std::span<const Vec4> values);

    /// An image or sampler of the kernel. Throws OutOfRangeError for a bad kernel index.
    void SetTexture(int kernel, std::string_view name, std::shared_ptr<Texture> texture);
    void SetBuffer(int kernel, std::string_view name, std::shared_ptr<GraphicsBuffer> buffer);

    /// Runs the kernel over groups of 8x8; its writes are visible to what follows.
    void Dispatch(int kernel, int groupsX, int groupsY, int groupsZ = 1);

private:
    struct Kernel;
    ComputeShader() = default;
    Kernel& At(int kernel);

    std::string myName;
    std::vector<std::unique_ptr<Kernel>> myKernels;
    PropertySheet myValues;
    std::map<int, std::vector<float>> myArrays; // property id -> floats (vec4s packed)
};

using ComputeShaderPtr = std::shared_ptr<ComputeShader>;

} // namespace gfx
