#pragma once
// A developer's tool: blends a stack of textures, bottom layer first, into one 1024 x 1024 texture on
// the CPU, each layer over what lies below by its own alpha, and shows the result on a material under
// "_BaseMap". It tried out the compositing that the GPU kernels now do.

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

class VirtualTextureTest : public Component {
public:
    static constexpr const char* BaseMap = "_BaseMap";
    static constexpr int SIZE = 1024;

    gfx::MaterialPtr myMaterial;
    std::vector<std::shared_ptr<gfx::Texture>> myTextures;
    int myTextureResolution = 1024;

    int Convert2DTo1D(int x, int y) const { return x + y * myTextureResolution; }
    IVec2 Convert1Dto2D(int i) const { return {i % myTextureResolution, i / myTextureResolution}; }

    /// Blends the layers and sets the result on the material. A layer of another size is left out (logged).
    void Start() override;

    const std::shared_ptr<gfx::Texture>& Result() const { return myResult; }

    static void Describe(Type<VirtualTextureTest>& type);

private:
    std::shared_ptr<gfx::Texture> myResult;
};
