#pragma once
// A texture that cameras draw into: colour plus an optional depth buffer, optionally multisampled
// (drawn at `samples` per pixel and resolved into the texture after each camera). Released GPU
// storage is made again the next time the target is used, so holders need not track releases.

#include "engine/render/Texture.h"

namespace gfx {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depth = true, int samples = 1,
                  TextureFormat format = TextureFormat::RGBA8);
    ~RenderTexture() override;

    bool HasDepth() const { return myDepth; }
    int Samples() const { return mySamples; }
    bool IsCreated() const { return myHandle != 0; }
    /// Makes the GPU storage now (otherwise it is made on first use).
    void Create();
    /// Frees the GPU storage; the next use makes it again, cleared.
    void Release();
    /// Whether the device can draw into a width x height target of the format (and, with
    /// `randomWrite`, let compute kernels write it): a probe target is made and freed again.
    /// False without a running device.
    static bool CanCreate(TextureFormat format, bool randomWrite, int width = 128, int height = 128);

    uint32_t Handle() override;
    /// The framebuffer to draw into (the multisampled one when samples > 1). Creates as needed.
    uint32_t DrawFramebuffer();
    /// Copies the multisampled pixels into the texture; nothing to do without multisampling.
    void Resolve();

protected:
    size_t GpuBytes() const override;

private:
    void DestroyTargets();
    bool myDepth = true;
    int mySamples = 1;
    uint32_t myFbo = 0;
    uint32_t myDepthBuffer = 0;
    uint32_t myMsaaFbo = 0;
    uint32_t myMsaaColor = 0;
    uint32_t myMsaaDepth = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

} // namespace gfx
