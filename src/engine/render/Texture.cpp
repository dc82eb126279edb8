/*
 * Keeps a picture in up to three forms: the PNG file, pixels in memory and GL storage. Setters
 * change only the memory side and leave marks; Handle does the GL work, decoding a waiting file,
 * creating storage, uploading pending pixels and applying sampler settings in that order. After an
 * upload the pixels are freed unless the texture is readable. Textures that keep their file can
 * lose their storage through EvictIdle and are decoded again at the next Handle. A locked registry
 * of live textures serves the memory census and the eviction.
 */
#include "engine/render/Texture.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/io/Png.h"
#include "engine/render/GlInternal.h"
#include "engine/render/Graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace gfx {
namespace {

std::atomic<size_t> theLiveTextures{0};

// Holds plain addresses, not ownership: the constructor enters a texture and the destructor takes
// it out. Walk or change the set only under the lock.
struct Registry {
    std::mutex lock;
    std::unordered_set<const Texture*> live;
};
Registry& Live() {
    static Registry* registry = new Registry; // outlives the static textures that leave it at exit
    return *registry;
}

// What GL needs to store and to upload a format. `type` describes the pixels in memory, which for
// RGBA16F are full floats although the GPU keeps halves.
struct FormatInfo {
    GLenum internal, format, type;
    int channels;
};
FormatInfo Info(TextureFormat f) {
    switch (f) {
    case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
    case TextureFormat::RGBA16F: return {GL_RGBA16F, GL_RGBA, GL_FLOAT, 4};
    case TextureFormat::RGBA8: break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

// The number of mipmap levels down to 1x1: a 300x200 texture has 9, from 300 to 1 on the longer
// side.
int Levels(int w, int h) { return 1 + int(std::floor(std::log2(float(std::max(w, h))))); }

// Clamps and rounds to nearest: 0.5 becomes 128, and anything above 1 becomes 255.
uint8_t ToByte(float v) { return uint8_t(std::lround(math::Clamp01(v) * 255.f)); }

// Brings any texel index into 0..n-1. With n = 4, Repeat turns -1 into 3, while Mirror turns 4
// into 3 and -1 into 0. The second % is needed because C++ remainders of negative numbers are
// negative or zero.
int WrapIndex(int i, int n, WrapMode mode) {
    switch (mode) {
    case WrapMode::Clamp: return std::clamp(i, 0, n - 1);
    case WrapMode::Repeat: return ((i % n) + n) % n;
    case WrapMode::Mirror: {
        int period = 2 * n;
        int k = ((i % period) + period) % period;
        return k < n ? k : period - 1 - k;
    }
    }
    return 0;
}

} // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps, bool readable)
    : myWidth(std::max(1, width)), myHeight(std::max(1, height)), myFormat(format), myMipmaps(mipmaps),
      myReadable(readable) {
    // Must come before the counting and registering below: the destructor does not run for a
    // constructor that throws, so nothing would undo them.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw ArgumentError(fmt::format("texture size {}x{} is out of range", width, height));
    ++theLiveTextures;
    {
        std::lock_guard guard(Live().lock);
        Live().live.insert(this);
    }
    // Only readable textures get zeroed pixels at once; for the others the memory is allocated
    // when pixels are set.
    if (readable) {
        size_t n = size_t(myWidth) * size_t(myHeight) * size_t(Info(format).channels);
        if (format == TextureFormat::RGBA16F) myFloats.assign(n, 0.f);
        else myBytes.assign(n, 0);
    }
}

Texture::~Texture() {
    DestroyGpu();
    --theLiveTextures;
    std::lock_guard guard(Live().lock);
    Live().live.erase(this);
}

size_t Texture::LiveCount() { return theLiveTextures.load(); }

// Size on the GPU, where a half float takes 2 bytes; the copy in memory takes 4 per channel.
size_t Texture::BytesPerPixel() const {
    return size_t(Info(myFormat).channels) * (myFormat == TextureFormat::RGBA16F ? 2 : 1);
}

size_t Texture::GpuBytes() const {
    if (!myHandle) return 0;
    size_t bytes = 0;
    // Adds up the mipmap chain. A 4x4 RGBA8 texture has 3 levels: 64 + 16 + 4 = 84 bytes.
    for (int level = 0, w = myWidth, h = myHeight; level < (myMipmaps ? Levels(myWidth, myHeight) : 1); ++level) {
        bytes += size_t(w) * size_t(h) * BytesPerPixel();
        w = std::max(1, w / 2), h = std::max(1, h / 2);
    }
    return bytes;
}

// Counts capacity and not size, since capacity is the memory really held. An empty file string
// counts as 0 in spite of its small built-in buffer.
std::vector<Texture::Usage> Texture::Census() {
    std::lock_guard guard(Live().lock);
    std::vector<Usage> out;
    out.reserve(Live().live.size());
    for (const Texture* t : Live().live)
        out.push_back(
            {t->myName, t->myWidth, t->myHeight,
             t->myBytes.capacity() + t->myFloats.capacity() * sizeof(float) + (t->myPng.empty() ? 0 : t->myPng.size()),
             t->GpuBytes()});
    return out;
}

size_t Texture::LiveBytes() {
    size_t total = 0;
    for (const Usage& u : Census()) total += u.cpuBytes + u.gpuBytes;
    return total;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, bool mipmaps, bool readable) {
    if (image.Empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        throw ArgumentError("image has no pixels or too few bytes");
    // Created as not readable to skip the zeroed buffer that SetImage would replace at once; the
    // caller's wish is set afterwards and decides whether the pixels outlive the first upload.
    auto t = std::make_shared<Texture>(image.width, image.height, TextureFormat::RGBA8, mipmaps, false);
    t->SetImage(image);
    t->myReadable = readable;
    return t;
}

// Reads just the size, so creating the texture is cheap; the pixels are decoded at the first
// Handle. Answers null when no size can be read.
std::shared_ptr<Texture> Texture::FromPng(std::string png, bool mipmaps) {
    auto size = io::Png::Size(png);
    if (!size) return nullptr;
    auto t = std::make_shared<Texture>(size->first, size->second, TextureFormat::RGBA8, mipmaps, false);
    t->myPng = std::move(png);
    return t;
}

// A texture that keeps its file decodes a copy; otherwise the file is used up here, so a broken
// one is reported once and not at each Handle.
void Texture::DecodePng() {
    std::string png;
    if (myKeepsFile) png = myPng;
    else png.swap(myPng);
    if (!myBytes.empty()) return; // pixels set since replace the file
    std::string error;
    auto image = io::Png::Decode(png, &error, io::Png::MAX_PIXELS, true);
    // Storage and buffers are sized from the header read earlier, so an image of another size
    // cannot be used.
    if (!image || image->width != myWidth || image->height != myHeight) {
        Log::Error("Texture", "Handle", "texture '{}' cannot be decoded: {}", myName,
                   image ? "its size changed" : error);
        return;
    }
    myBytes = std::move(image->rgba);
    myUploadPending = true;
}

namespace {
std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a, const char* name) {
    // Readable, so the pixel stays in memory. No Apply is needed, because the first Handle uploads
    // whatever pixels it finds.
    auto t = std::make_shared<Texture>(1, 1, TextureFormat::RGBA8, false, true);
    const uint8_t px[4] = {r, g, b, a};
    t->SetPixels32(px);
    t->SetName(name);
    t->SetFilter(FilterMode::Point);
    return t;
}
} // namespace

// Made at the first call and shared by all callers until exit, so changing it would change it for
// everyone. The same holds for the other two.
const std::shared_ptr<Texture>& Texture::White() {
    static auto t = Solid(255, 255, 255, 255, "white");
    return t;
}
const std::shared_ptr<Texture>& Texture::Black() {
    static auto t = Solid(0, 0, 0, 255, "black");
    return t;
}
const std::shared_ptr<Texture>& Texture::FlatNormal() {
    static auto t = Solid(128, 128, 255, 255, "flat normal");
    return t;
}

void Texture::SetWrap(WrapMode wrap) {
    myWrap = wrap;
    mySamplerDirty = true;
}
void Texture::SetFilter(FilterMode filter) {
    myFilter = filter;
    mySamplerDirty = true;
}

Color Texture::GetPixel(int x, int y) const {
    // The pixels are gone after the upload of an unreadable texture, and not there yet for a PNG
    // that was not decoded.
    if (myBytes.empty() && myFloats.empty()) throw ArgumentError("texture '" + myName + "' is not readable");
    // Reads outside the picture give the nearest edge texel, whereas SetPixel ignores such
    // coordinates.
    x = std::clamp(x, 0, myWidth - 1);
    y = std::clamp(y, 0, myHeight - 1);
    size_t i = size_t(y) * size_t(myWidth) + size_t(x);
    if (myFormat == TextureFormat::RGBA16F)
        return {myFloats[i * 4], myFloats[i * 4 + 1], myFloats[i * 4 + 2], myFloats[i * 4 + 3]};
    if (myFormat == TextureFormat::R8) return {myBytes[i] / 255.f, 0, 0, 1};
    const uint8_t* p = &myBytes[i * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // Texel centres lie at half steps, hence the 0.5. In a 4 wide texture u = 0.5 gives x = 1.5,
    // an even mix of texels 1 and 2; u = 0 gives -0.5, so the left neighbour -1 goes through the
    // wrap mode.
    float x = u * float(myWidth) - 0.5f, y = v * float(myHeight) - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int px, int py) {
        return GetPixel(WrapIndex(px, myWidth, myWrap), WrapIndex(py, myHeight, myWrap)).ToVec4();
    };
    Vec4 c = glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
    return Color::FromVec4(c);
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out;
    out.reserve(size_t(myWidth) * size_t(myHeight));
    for (int y = 0; y < myHeight; ++y)
        for (int x = 0; x < myWidth; ++x) out.push_back(GetPixel(x, y));
    return out;
}

void Texture::ForgetFile() {
    // Pixels set by hand are no longer the file's: a texture that kept it may not be evicted now.
    myKeepsFile = false;
    // With storage present and the file no longer kept, Handle would decode this file again, so it
    // is dropped. Before the first upload it may stay: DecodePng discards it when it finds pixels.
    if (myHandle) std::string().swap(myPng);
}

// Changes memory only; once the texture is on the GPU, Apply must follow for the change to show.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= myWidth || y >= myHeight) return;
    if (myKeepsFile) ForgetFile();
    size_t i = size_t(y) * size_t(myWidth) + size_t(x);
    if (myFormat == TextureFormat::RGBA16F) {
        if (myFloats.empty()) myFloats.assign(size_t(myWidth) * size_t(myHeight) * 4, 0.f);
        // Relies on Color being four floats in the order r, g, b, a.
        std::memcpy(&myFloats[i * 4], &c, sizeof(float) * 4);
    } else if (myFormat == TextureFormat::R8) {
        if (myBytes.empty()) myBytes.assign(size_t(myWidth) * size_t(myHeight), 0);
        myBytes[i] = ToByte(c.r);
    } else {
        if (myBytes.empty()) myBytes.assign(size_t(myWidth) * size_t(myHeight) * 4, 0);
        uint8_t* p = &myBytes[i * 4];
        p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
    }
}

void Texture::SetPixels(std::span<const Color> colors) {
    if (colors.size() != size_t(myWidth) * size_t(myHeight))
        throw ArgumentError(fmt::format("SetPixels needs {} colours, got {}", myWidth * myHeight, colors.size()));
    // Colours come row by row, starting with the bottom row.
    for (int y = 0, i = 0; y < myHeight; ++y)
        for (int x = 0; x < myWidth; ++x, ++i) SetPixel(x, y, colors[size_t(i)]);
}

// Takes four bytes per pixel whatever the format. RGBA8 copies them directly; other formats
// convert pixel by pixel, and R8 keeps only red. Like SetPixel, it does not mark an upload.
void Texture::SetPixels32(std::span<const uint8_t> rgba) {
    size_t n = size_t(myWidth) * size_t(myHeight);
    if (rgba.size() != n * 4)
        throw ArgumentError(fmt::format("SetPixels32 needs {} bytes, got {}", n * 4, rgba.size()));
    if (myKeepsFile) ForgetFile();
    if (myFormat == TextureFormat::RGBA8) {
        myBytes.assign(rgba.begin(), rgba.end());
    } else {
        for (size_t i = 0; i < n; ++i)
            SetPixel(int(i % size_t(myWidth)), int(i / size_t(myWidth)),
                     {rgba[i * 4] / 255.f, rgba[i * 4 + 1] / 255.f, rgba[i * 4 + 2] / 255.f, rgba[i * 4 + 3] / 255.f});
    }
}

void Texture::SetImage(const Image& image) {
    if (image.width != myWidth || image.height != myHeight ||
        image.rgba.size() < size_t(myWidth) * size_t(myHeight) * 4)
        throw ArgumentError(
            fmt::format("image of {}x{} does not fit texture of {}x{}", image.width, image.height, myWidth, myHeight));
    if (myKeepsFile) ForgetFile();
    size_t row = size_t(myWidth) * 4;
    std::vector<uint8_t> flipped(row * size_t(myHeight));
    // Image rows start at the top and texture rows at the bottom: with a height of 4, image row 0
    // goes to row 3.
    for (int y = 0; y < myHeight; ++y)
        std::memcpy(&flipped[size_t(myHeight - 1 - y) * row], &image.rgba[size_t(y) * row], row);
    if (myFormat == TextureFormat::RGBA8) myBytes = std::move(flipped); // no second copy of a large picture
    else SetPixels32(flipped);
    myUploadPending = true;
    // Once on the GPU the texture may be on the screen: new pixels are a new picture.
    if (myHandle) Graphics::RequestRedraw();
}

void Texture::Apply(bool updateMipmaps, bool makeUnreadable) {
    myUploadPending = true;
    // Holds for one upload only; Handle clears it afterwards.
    mySkipMipmaps = !updateMipmaps;
    if (makeUnreadable) myReadable = false;
    // Before the first use there is no storage to refresh, and the first Handle sends the pixels
    // anyway.
    if (myHandle) {
        Handle();
        Graphics::RequestRedraw();
    }
}

void Texture::CreateGpu() {
    FormatInfo f = Info(myFormat);
    glGenTextures(1, &myHandle);
    glBindTexture(GL_TEXTURE_2D, myHandle);
    // Immutable storage, so that kernels can bind the texture as an image.
    glTexStorage2D(GL_TEXTURE_2D, myMipmaps ? Levels(myWidth, myHeight) : 1, f.internal, myWidth, myHeight);
    mySamplerDirty = true;
    if (myBytes.empty() && myFloats.empty()) {
        // Start transparent black rather than undefined.
        std::vector<uint8_t> zeros(size_t(myWidth) * size_t(myHeight) * size_t(f.channels) *
                                   (myFormat == TextureFormat::RGBA16F ? 4 : 1));
        // Rows are packed without padding. GL's default of 4 would misread R8 rows whose width is
        // not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, myWidth, myHeight, f.format, f.type, zeros.data());
    }
}

void Texture::ApplySampler() {
    glBindTexture(GL_TEXTURE_2D, myHandle);
    GLint wrap = myWrap == WrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                 : myWrap == WrapMode::Mirror ? GL_MIRRORED_REPEAT
                                              : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = myFilter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // Mipmap filters are used only when the levels exist; without them GL would treat the texture
    // as incomplete.
    if (myMipmaps)
        min = myFilter == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : myFilter == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                 : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    mySamplerDirty = false;
}

// Call on a thread with the GL context. It also leaves this texture bound in some cases but not in
// others, so callers bind the result themselves.
uint32_t Texture::Handle() {
    // The time stamp that EvictIdle compares; asking for the handle counts as a use.
    myLastUse = Graphics::FrameIndex();
    // A kept file is decoded only when there is no storage. A file that is not kept is decoded as
    // soon as it is found, which also empties it.
    if (!myPng.empty() && (!myHandle || !myKeepsFile)) DecodePng();
    if (!myHandle) {
        CreateGpu();
        // New storage needs whatever pixels are in memory, even if they were sent to earlier
        // storage. With no pixels, CreateGpu has already cleared it.
        myUploadPending = !myBytes.empty() || !myFloats.empty();
    }
    if (myUploadPending) {
        FormatInfo f = Info(myFormat);
        glBindTexture(GL_TEXTURE_2D, myHandle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const void* data =
            myFormat == TextureFormat::RGBA16F ? static_cast<const void*>(myFloats.data()) : myBytes.data();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, myWidth, myHeight, f.format, f.type, data);
        if (myMipmaps && !mySkipMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        myUploadPending = false;
        mySkipMipmaps = false;
        if (!myReadable) {
            // Swapped out, not assigned empty: an assignment keeps the capacity, and so the pixels.
            std::vector<uint8_t>().swap(myBytes);
            std::vector<float>().swap(myFloats);
        }
    }
    if (mySamplerDirty) ApplySampler();
    return myHandle;
}

// Drops the storage of textures unused for more than idleFrames: last used in frame 100 with
// idleFrames 60, a texture goes from frame 161 on. Readable textures and those without a kept file
// stay, as their contents could not be brought back from a file or are still wanted in memory.
size_t Texture::EvictIdle(uint64_t frame, uint64_t idleFrames) {
    std::vector<Texture*> idle;
    {
        std::lock_guard guard(Live().lock);
        for (const Texture* t : Live().live)
            if (t->myKeepsFile && t->myHandle && !t->myReadable && t->myLastUse + idleFrames < frame)
                idle.push_back(const_cast<Texture*>(t));
    }
    // Runs after the lock is released. The conditions above match those in Evict, so the size of
    // the list is the number evicted.
    for (Texture* t : idle) t->Evict();
    return idle.size();
}

bool Texture::Evict() {
    if (!myKeepsFile || !myHandle || myReadable) return false;
    // Clears the handle, which makes the next Handle decode the kept file and create new storage.
    DestroyGpu();
    mySamplerDirty = true;
    std::vector<uint8_t>().swap(myBytes); // pixels set but not yet sent go with the storage
    return true;
}

void Texture::GenerateMipmaps() {
    if (!myMipmaps) return;
    // Handle runs first, so pending pixels are uploaded before the levels are built from them.
    glBindTexture(GL_TEXTURE_2D, Handle());
    glGenerateMipmap(GL_TEXTURE_2D);
}

// Reads the GPU's contents, including what was drawn or computed there, by attaching the texture
// to a temporary framebuffer. If that cannot be read, the error is logged and the image comes back
// full size but all zero.
Image Texture::ReadPixels() {
    Image image{myWidth, myHeight, std::vector<uint8_t>(size_t(myWidth) * size_t(myHeight) * 4)};
    GLuint fbo = 0;
    GLint previous = 0;
    // Remembers the bound framebuffer, so that reading in the middle of a draw pass does not
    // redirect later draws.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Handle(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> rows(image.rgba.size());
        if (myFormat == TextureFormat::RGBA16F) {
            // Float targets read back only as floats.
            std::vector<float> floats(rows.size());
            glReadPixels(0, 0, myWidth, myHeight, GL_RGBA, GL_FLOAT, floats.data());
            // Values above 1 are cut to 255, so bright HDR parts lose their range.
            for (size_t i = 0; i < floats.size(); ++i) rows[i] = ToByte(floats[i]);
        } else {
            glReadPixels(0, 0, myWidth, myHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        }
        size_t row = size_t(myWidth) * 4;
        // Turns the rows over again, the reverse of SetImage, so the image starts with its top
        // row.
        for (int y = 0; y < myHeight; ++y)
            std::memcpy(&image.rgba[size_t(y) * row], &rows[size_t(myHeight - 1 - y) * row], row);
    } else {
        Log::Error("Texture", "ReadPixels", "texture '{}' cannot be read back", myName);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &fbo);
    return image;
}

void Texture::DestroyGpu() {
    gl::Delete(gl::Kind::Texture, myHandle);
    // A handle of 0 means no storage throughout the class; keeping the old name would make Handle
    // return a deleted texture.
    myHandle = 0;
}

} // namespace gfx
