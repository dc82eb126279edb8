/*
 * Composites the layers once, at start, in a CPU pixel array that begins as the new texture's own
 * content. Each usable layer is brought to one float colour array, whether readable or fetched
 * from the GPU, and mixed in before the next, so list order decides what ends on top.
 */
#include "character/tools/VirtualTextureTest.h"

#include "engine/core/Log.h"

void VirtualTextureTest::Describe(Type<VirtualTextureTest>& type) {
    type.Streamed("myTextureResolution", &VirtualTextureTest::myTextureResolution);
}

void VirtualTextureTest::Start() {
    myResult = std::make_shared<gfx::Texture>(SIZE, SIZE, gfx::TextureFormat::RGBA8, false, true);
    std::vector<Color> pixels = myResult->GetPixels();
    for (const auto& layer : myTextures) {
        if (!layer) continue;
        if (layer->Width() != SIZE || layer->Height() != SIZE) {
            // Reading it pixel for pixel would run past its end.
            Log::Error("VirtualTextureTest", "Start", "a layer of {} x {} is not {} x {}", layer->Width(),
                       layer->Height(), SIZE, SIZE);
            continue;
        }
        std::vector<Color> over;
        if (layer->IsReadable()) {
            over = layer->GetPixels();
        } else {
            // Read back from the GPU, rows from the top: turned to run from the bottom as GetPixels does.
            const gfx::Image image = layer->ReadPixels();
            over.resize(pixels.size());
            for (int y = 0; y < SIZE; ++y)
                for (int x = 0; x < SIZE; ++x) {
                    // Row 0 of the target takes row 1023 of the image, at four bytes a pixel.
                    const uint8_t* p = &image.rgba[(size_t(SIZE - 1 - y) * SIZE + size_t(x)) * 4];
                    over[size_t(Convert2DTo1D(x, y))] = Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f);
                }
        }
        // Alpha is mixed along with the colour: a layer pixel of alpha 0.5 over an opaque one
        // leaves 0.5 * 0.5 + 1 * 0.5 = 0.75.
        for (size_t j = 0; j < pixels.size(); ++j)
            pixels[j] = Color::FromVec4(glm::mix(pixels[j].ToVec4(), over[j].ToVec4(), over[j].a));
    }
    myResult->SetPixels(pixels);
    myResult->Apply();
    if (myMaterial) myMaterial->SetTexture(BaseMap, myResult);
}
