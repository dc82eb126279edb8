/*
 * Runs compute kernels on the GPU, then reads the image back and compares its pixels. One test
 * builds a kernel from source text and feeds it a storage buffer; the other looks up kernels by
 * name and chains two on one image. Textures and buffers are bound per kernel index, plain values
 * on the shader as a whole.
 */
#include "RenderFixture.h"

#include "engine/core/Errors.h"
#include "engine/render/ComputeShader.h"

using namespace gfx;

namespace {
// Each pixel takes the ramp entry of its column and its row (two 256-entry ramps in one buffer,
// 8 KB: more than a kernel may count on as uniform space for all six ramps of a head).
constexpr const char* RAMPS = R"(
#pragma kernel Paint
layout(binding = 0, rgba8) writeonly uniform image2D _Result;
layout(std430, binding = 1) readonly buffer Ramps { vec4 ramp[]; };
uniform float _Alpha;
void Paint() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    vec4 a = ramp[(p.x * 256) / 1024];
    vec4 b = ramp[256 + (p.y * 256) / 1024];
    imageStore(_Result, p, vec4(a.r, b.g, 0.5, _Alpha));
}
)";
} // namespace

TEST_F(RenderTest, KernelFillsA1024ImageFromARampBuffer) {
    auto kernels = ComputeShader::FromSource("Ramps", RAMPS);
    ASSERT_TRUE(kernels);
    int paint = kernels->FindKernel("Paint");
    ASSERT_EQ(paint, 0);
    EXPECT_EQ(kernels->FindKernel("Missing"), -1);

    // The kernel reads one array, so red rises over entries 0 to 255 for the columns and green
    // falls over 256 to 511 for the rows.
    std::vector<Vec4> ramps(512);
    for (int i = 0; i < 256; ++i) {
        ramps[size_t(i)] = Vec4(float(i) / 255.f, 0, 0, 0);
        ramps[size_t(256 + i)] = Vec4(0, 1.f - float(i) / 255.f, 0, 0);
    }
    auto buffer = std::make_shared<GraphicsBuffer>(BufferKind::Storage, ramps.size(), sizeof(Vec4));
    buffer->SetData(ramps);
    auto image = std::make_shared<Texture>(1024, 1024);
    kernels->SetTexture(paint, "_Result", image);
    kernels->SetBuffer(paint, "Ramps", buffer);
    kernels->SetFloat("_Alpha", 1.f);
    kernels->Dispatch(paint, ComputeShader::GroupsFor(1024), ComputeShader::GroupsFor(1024));

    Image out = image->ReadPixels(); // rows from the top: image row 0 is texel row 1023
    EXPECT_EQ(out.At(0, 1023), 0x00FF80FFu);
    EXPECT_EQ(out.At(1023, 0), 0xFF0080FFu);
    // Image row 511 is texel row 512, so both ramps are read at step 512 * 256 / 1024 = 128: red
    // is 128/255 (0x80) and green 127/255 (0x7F).
    EXPECT_EQ(out.At(512, 511), 0x807F80FFu);
    EXPECT_THROW(kernels->Dispatch(3, 1, 1), OutOfRangeError);
}

TEST_F(RenderTest, ShippedKernelsFillAndMultiply) {
    auto ops = ComputeShader::Find("TextureOps");
    ASSERT_TRUE(ops);
    int fill = ops->FindKernel("Fill"), multiply = ops->FindKernel("Multiply");
    auto image = std::make_shared<Texture>(20, 12);
    ops->SetTexture(fill, "_Result", image);
    ops->SetTexture(multiply, "_Result", image);
    // Input and result are the same image, so Multiply works on what Fill left there.
    ops->SetTexture(multiply, "_Input", image);
    ops->SetTexture(multiply, "_Source", Texture::White());
    ops->SetVector("_Size", Vec4(20, 12, 0, 0));
    ops->SetColor("_Color", Color(1, 0.5f, 0, 1));
    ops->Dispatch(fill, ComputeShader::GroupsFor(20), ComputeShader::GroupsFor(12));
    // Set between the dispatches: Fill has to have used (1, 0.5, 0) and Multiply (0.5, 1, 1) to
    // end at (0.5, 0.5, 0).
    ops->SetColor("_Color", Color(0.5f, 1, 1, 1));
    ops->Dispatch(multiply, ComputeShader::GroupsFor(20), ComputeShader::GroupsFor(12));
    Image out = image->ReadPixels();
    EXPECT_TRUE(Near(At(out, 19, 11), Color(0.5f, 0.5f, 0)));
    EXPECT_TRUE(Near(At(out, 0, 0), Color(0.5f, 0.5f, 0)));
}
