/*
 * Follows a texture's pixels through their whole life: set by hand or held as an encoded PNG,
 * uploaded, read back, evicted and uploaded again. Pixels wait on the CPU until Handle or
 * ReadPixels brings the upload, and afterwards the CPU copy goes unless the texture is readable or
 * keeps its file. The memory tests see this through Texture::Census, which they search by name, so
 * the textures they measure are named first.
 */
#include "RenderFixture.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/io/Png.h"
#include "engine/render/Texture.h"

#include <thread>

using namespace gfx;

TEST_F(RenderTest, BilinearSamplingFollowsTheWrapMode) {
    // One row: black, white. Sampling between texel centres blends; past the edge the wrap decides.
    auto t = std::make_shared<Texture>(2, 1, TextureFormat::RGBA8, false, true);
    t->SetPixels(std::vector<Color>{Color(0, 0, 0, 1), Color(1, 1, 1, 1)});
    struct Case {
        WrapMode wrap;
        float u;
        float expected;
    };
    // The two texel centres lie at u 0.25 and 0.75, so Clamp at 0.375 is a quarter of the way from
    // black to white: 0.25. At u 0 the left neighbour is outside: Repeat fetches the white texel
    // and gives 0.5, Mirror fetches the black one again and gives 0. Mirror at 1.25 folds back to
    // 0.75, the white centre.
    const Case cases[] = {
        {WrapMode::Clamp, 0.5f, 0.5f}, {WrapMode::Clamp, 0.f, 0.f},    {WrapMode::Clamp, 1.f, 1.f},
        {WrapMode::Repeat, 0.f, 0.5f}, {WrapMode::Repeat, 1.f, 0.5f},  {WrapMode::Repeat, 0.25f, 0.f},
        {WrapMode::Mirror, 0.f, 0.f},  {WrapMode::Mirror, 1.25f, 1.f}, {WrapMode::Clamp, 0.375f, 0.25f},
    };
    for (const Case& c : cases) {
        t->SetWrap(c.wrap);
        EXPECT_NEAR(t->GetPixelBilinear(c.u, 0.5f).r, c.expected, 0.01f) << int(c.wrap) << " at " << c.u;
    }
    // Without the constructor's last argument a texture is not readable, so GetPixel throws even
    // though nothing has been uploaded yet.
    auto unreadable = std::make_shared<Texture>(2, 2);
    EXPECT_THROW(unreadable->GetPixel(0, 0), ArgumentError);
    EXPECT_THROW(Texture(0, 4), ArgumentError);
}

TEST_F(RenderTest, FormatsUploadAndReadBack) {
    struct Case {
        TextureFormat format;
        Color in, out;
    };
    const Case cases[] = {
        {TextureFormat::RGBA8, Color(1, 0.5f, 0, 1), Color(1, 0.5f, 0, 1)},
        {TextureFormat::R8, Color(0.5f, 0.9f, 0.9f, 1), Color(0.5f, 0, 0, 1)},
        {TextureFormat::RGBA16F, Color(0.25f, 2.f, 0, 1), Color(0.25f, 1, 0, 1)}, // read back as bytes: clamped
    };
    for (const Case& c : cases) {
        auto t = std::make_shared<Texture>(4, 4, c.format, true, true);
        // All sixteen texels are equal, so the value read at (1, 1) depends on the format alone
        // and not on row order.
        std::vector<Color> pixels(16, c.in);
        t->SetPixels(pixels);
        t->Apply();
        EXPECT_TRUE(Near(At(t->ReadPixels(), 1, 1), c.out)) << int(c.format);
        EXPECT_TRUE(t->IsReadable());
    }
    // Apply(makeUnreadable) frees the copy once the pixels are on the GPU.
    auto t = std::make_shared<Texture>(4, 4, TextureFormat::RGBA8, false, true);
    t->Apply(false, true);
    // The copy goes with the upload, not with Apply itself, so the upload is forced before
    // GetPixel is expected to throw.
    t->Handle();
    EXPECT_THROW(t->GetPixel(0, 0), ArgumentError);
}

TEST_F(RenderTest, TexturesMadeAndDroppedOnWorkersAreSafe) {
    size_t before = Texture::LiveCount();
    auto kept = std::make_shared<Texture>(8, 8);
    kept->Handle(); // on the GPU
    std::thread worker([&] {
        auto made = std::make_shared<Texture>(64, 64, TextureFormat::RGBA8, false, true);
        made->SetPixel(1, 1, Color(1, 0, 0, 1));
        kept.reset(); // the last owner lets go here: the GL name is freed on the main thread later
    });
    // The join comes before the count, so both textures are gone by then: the worker's own at the
    // end of its lambda, the shared one at the reset.
    worker.join();
    EXPECT_EQ(Texture::LiveCount(), before);
    Draw();
}

namespace {
// Returns a copy of the first census entry with this name, so a test must give its textures
// distinct names. When none matches, the test is marked failed but runs on with an empty record.
Texture::Usage UsageOf(const Texture& texture) {
    for (const auto& u : Texture::Census())
        if (u.name == texture.Name()) return u;
    ADD_FAILURE() << texture.Name() << " is not in the census";
    return {};
}
size_t CpuBytesOf(const Texture& texture) { return UsageOf(texture).cpuBytes; }
} // namespace

TEST_F(RenderTest, AnUploadedTextureKeepsNoCpuCopyUnlessReadable) {
    Image image{64, 64, std::vector<uint8_t>(64 * 64 * 4, 200)};
    struct Case {
        const char* name;
        bool readable;
        size_t after;
    };
    for (const Case& c : {Case{"picture", false, 0}, Case{"readable picture", true, 64 * 64 * 4}}) {
        auto t = Texture::FromImage(image, true, c.readable);
        t->SetName(c.name);
        EXPECT_EQ(CpuBytesOf(*t), 64u * 64 * 4) << c.name << ": the pixels wait for their upload";
        t->Handle();
        EXPECT_EQ(CpuBytesOf(*t), c.after) << c.name;
        // A 64 by 64 picture halves down to 1 by 1 in seven levels, 5461 texels of 4 bytes, or
        // 21844 bytes.
        EXPECT_EQ(UsageOf(*t).gpuBytes, 4u * (4096 + 1024 + 256 + 64 + 16 + 4 + 1)) << "every mipmap level counts";
    }
}

TEST_F(RenderTest, APngTextureStaysEncodedUntilUploadedAndThenShowsItsPixels) {
    // Two rows: red on top, blue below, as the file holds them.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 64; ++x) rgba.insert(rgba.end(), {uint8_t(y ? 0 : 255), 0, uint8_t(y ? 255 : 0), 255});
    std::string png = *io::Png::Encode(64, 2, rgba);
    auto t = Texture::FromPng(png, false);
    ASSERT_TRUE(t);
    t->SetName("encoded");
    EXPECT_EQ(t->Width(), 64);
    EXPECT_EQ(t->Height(), 2);
    EXPECT_FALSE(t->IsReadable());
    EXPECT_LT(CpuBytesOf(*t), rgba.size()) << "the file, not its pixels";
    // ReadPixels uploads the texture first, which decodes the file and then lets it go: the CPU
    // bytes are 0 afterwards.
    Image back = t->ReadPixels();
    EXPECT_TRUE(Near(At(back, 5, 0), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(back, 5, 1), Color(0, 0, 1, 1)));
    EXPECT_EQ(CpuBytesOf(*t), 0u);

    EXPECT_FALSE(Texture::FromPng("not a picture"));
    // A file whose header reads but whose pixels are cut short uploads transparent black, logged.
    int errors = 0;
    int hook =
        Log::AddHook([&](LogLevel level, std::string_view, std::string_view) { errors += level == LogLevel::Error; });
    // A PNG ends in a 12-byte IEND chunk, so dropping 20 bytes also takes 8 from the chunk before
    // it. FromPng still returns a texture, because the header is whole.
    auto cut = Texture::FromPng(png.substr(0, png.size() - 20), false);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(Near(At(cut->ReadPixels(), 0, 0), Color(0, 0, 0, 0)));
    Log::RemoveHook(hook);
    EXPECT_EQ(errors, 1);
}

TEST_F(RenderTest, ATextureThatKeepsItsFileGivesBackItsStorageWhileIdleAndComesBackTheSame) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 64; ++x) rgba.insert(rgba.end(), {uint8_t(y ? 0 : 255), 0, uint8_t(y ? 255 : 0), 255});
    std::string png = *io::Png::Encode(64, 2, rgba);
    auto kept = Texture::FromPng(png, false), plain = Texture::FromPng(png, false);
    kept->SetName("kept");
    plain->SetName("plain");
    // This has to come before Handle: an upload otherwise drops the encoded file, and there would
    // be nothing to restore the pixels from.
    kept->KeepFile();
    kept->Handle();
    plain->Handle();
    const uint64_t now = Graphics::FrameIndex();

    EXPECT_EQ(Texture::EvictIdle(now + 1, 5), 0u) << "used in the last five frames";
    // Idle time is counted from the last use, here frame now: one frame is within the limit of 5,
    // ten are past it. The plain texture is just as idle but has no source left, so it stays.
    EXPECT_EQ(Texture::EvictIdle(now + 10, 5), 1u) << "only the texture that keeps its file";
    EXPECT_EQ(UsageOf(*kept).gpuBytes, 0u);
    EXPECT_EQ(UsageOf(*kept).cpuBytes, png.size()) << "the file stays, the pixels go";
    EXPECT_GT(UsageOf(*plain).gpuBytes, 0u);
    Image back = kept->ReadPixels();
    EXPECT_TRUE(Near(At(back, 5, 0), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(back, 5, 1), Color(0, 0, 1, 1)));

    // Pixels set by hand are not the file's: such a texture keeps its storage from then on.
    kept->SetPixels32(std::vector<uint8_t>(64 * 2 * 4, 255));
    kept->Apply();
    EXPECT_EQ(Texture::EvictIdle(now + 100, 5), 0u);
    EXPECT_TRUE(Near(At(kept->ReadPixels(), 5, 1), Color(1, 1, 1, 1)));
}
