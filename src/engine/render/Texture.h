#pragma once
// A 2D texture: pixels on the GPU, created on first use, optionally with a CPU-readable copy that
// GetPixel and GetPixelBilinear read and SetPixels plus Apply write back. Textures are shared
// (std::shared_ptr) by materials, images and sprites. Pixel rows in a texture run from the bottom
// (GetPixel(0, 0) is the lower left), while an Image runs from the top, as files do.

#include "engine/core/Math.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gfx {

enum class TextureFormat { RGBA8, R8, RGBA16F };
enum class WrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
public:
    /// An empty (transparent black) texture. `readable` keeps a CPU copy for GetPixel and SetPixels.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8, bool mipmaps = false,
            bool readable = false);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A texture holding an image (rows from the top, as decoded from a file).
    static std::shared_ptr<Texture> FromImage(const Image& image, bool mipmaps = true, bool readable = false);
    /// A texture of a PNG file that stays encoded until its first upload, so that a picture never
    /// drawn (a hidden set variant, a garment nobody wears yet) costs the file's bytes, not its pixels.
    /// Not readable. None when the bytes hold no PNG; one damaged further on is logged and uploads
    /// transparent black.
    static std::shared_ptr<Texture> FromPng(std::string png, bool mipmaps = true);
    /// 1x1 textures that samplers fall back on.
    static const std::shared_ptr<Texture>& White();
    static const std::shared_ptr<Texture>& Black();
    static const std::shared_ptr<Texture>& FlatNormal();
    /// Textures alive now, for statistics.
    static size_t LiveCount();
    /// What one live texture holds: its CPU copy (or pixels awaiting upload) and an estimate of its
    /// GPU storage, mipmaps and render targets included.
    struct Usage {
        std::string name;
        int width = 0, height = 0;
        size_t cpuBytes = 0, gpuBytes = 0;
    };
    static std::vector<Usage> Census();
    /// The sum of a census' bytes, CPU and GPU.
    static size_t LiveBytes();

    const std::string& Name() const { return myName; }
    void SetName(std::string name) { myName = std::move(name); }
    int Width() const { return myWidth; }
    int Height() const { return myHeight; }
    TextureFormat Format() const { return myFormat; }
    bool HasMipmaps() const { return myMipmaps; }
    WrapMode Wrap() const { return myWrap; }
    FilterMode Filter() const { return myFilter; }
    /// For a texture that only kernels read, at its base level: it is made without mipmaps, unless it
    /// is on the GPU already.
    void MakeWithoutMipmaps() {
        if (!myHandle) myMipmaps = false;
    }
    /// For a texture of a PNG file that is used now and then (a kernel's source, a full-screen
    /// picture): it keeps the file, a small part of its pixels, so that EvictIdle can give back its
    /// storage while it goes unused; its next use decodes the file again. Does nothing for a texture
    /// whose file is gone already.
    void KeepFile() {
        if (!myPng.empty()) myKeepsFile = true;
    }
    /// Gives back the GPU storage of the textures that keep their file and have not been used in the
    /// last `idleFrames` frames; answers how many. Main thread only.
    static size_t EvictIdle(uint64_t frame, uint64_t idleFrames);
    /// Gives back this texture's GPU storage now if it keeps its file, used or not; its next use
    /// decodes the file again. Answers whether it did. Main thread only.
    bool Evict();
    void SetWrap(WrapMode wrap);
    void SetFilter(FilterMode filter);

    // ---- the CPU copy ----
    bool IsReadable() const { return myReadable; }
    /// x from the left, y from the bottom; outside the texture the edge pixel answers.
    /// Throws ArgumentError when the texture is not readable.
    Color GetPixel(int x, int y) const;
    /// u and v in 0..1 from the lower left, wrapped by the wrap mode; bilinear between the four nearest.
    Color GetPixelBilinear(float u, float v) const;
    /// All pixels, rows from the bottom.
    std::vector<Color> GetPixels() const;
    void SetPixel(int x, int y, Color color);
    /// Width*height colours, rows from the bottom.
    void SetPixels(std::span<const Color> colors);
    /// Width*height*4 bytes of RGBA8, rows from the bottom.
    void SetPixels32(std::span<const uint8_t> rgba);
    /// Replaces the pixels with an image of the same size (rows from the top).
    void SetImage(const Image& image);
    /// Sends the CPU copy to the GPU, rebuilding mipmaps; after makeUnreadable the copy is freed.
    void Apply(bool updateMipmaps = true, bool makeUnreadable = false);

    /// The GPU's pixels now (after a kernel or a draw wrote them), as an image.
    Image ReadPixels();

    /// The GL texture name, created and filled on first use. Main thread only.
    virtual uint32_t Handle();
    /// Rebuilds the mipmaps from level 0 on the GPU (after a kernel or a draw wrote it).
    void GenerateMipmaps();

protected:
    void DecodePng();
    void ForgetFile();
    /// The bytes of GPU storage this texture has made now.
    virtual size_t GpuBytes() const;
    size_t BytesPerPixel() const;
    void CreateGpu();
    void ApplySampler();
    void DestroyGpu();

    std::string myName;
    int myWidth = 0;
    int myHeight = 0;
    TextureFormat myFormat = TextureFormat::RGBA8;
    bool myMipmaps = false;
    bool myReadable = false;
    WrapMode myWrap = WrapMode::Repeat;
    FilterMode myFilter = FilterMode::Bilinear;
    uint32_t myHandle = 0;
    bool myUploadPending = false;
    bool mySkipMipmaps = false; // the pending upload keeps the old mipmaps
    bool mySamplerDirty = true;
    // The CPU copy (or pixels waiting for their upload): bytes for the 8-bit formats, floats for RGBA16F.
    std::vector<uint8_t> myBytes;
    std::vector<float> myFloats;
    std::string myPng; // a file awaiting its first upload, decoded then (or kept, see KeepFile)
    bool myKeepsFile = false;
    uint64_t myLastUse = 0; // the frame of the last Handle
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace gfx
