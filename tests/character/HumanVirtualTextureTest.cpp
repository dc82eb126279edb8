/*
 * Renders the head texture from small solid-colour inputs and checks the result, together with the
 * colours, ramps and balance offsets that feed it. The fixture puts the component on a bare
 * object, gives it the compute shader and initialises it. Tests then set textures, masks and
 * strengths, and Head() renders again and reads one pixel back. Settings stay in place between the
 * renders of a test, so a layer has to be cleared before the next comparison with bare skin.
 */
#include "character/human/HumanVirtualTexture.h"
#include "RigFixture.h"

namespace {

class HumanVirtualTextureTest : public DrawingRigTest {
protected:
    Ref<HumanVirtualTexture> myTextures;
    void SetUp() override {
        DrawingRigTest::SetUp();
        myTextures = Object::Create("Character")->AddComponent<HumanVirtualTexture>();
        // The shader has to be found before Init() runs. A fatal failure here keeps GoogleTest
        // from running the test body.
        myTextures->myComputeShader = gfx::ComputeShader::Find(HumanVirtualTexture::PROGRAM);
        ASSERT_TRUE(myTextures->myComputeShader);
        myTextures->Init();
    }
    /// A 4 x 4 texture of one colour.
    static std::shared_ptr<gfx::Texture> Solid(Color c) {
        gfx::Image image{4, 4, {}};
        // Clamps, then rounds to the nearest step: 0.5 gives 127.5, is stored as 128 and reads
        // back as about 0.502.
        auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        return gfx::Texture::FromImage(image, false);
    }
    /// The head texture's colour in the middle, after one render.
    Color Head() {
        myTextures->RenderHeadTexture();
        gfx::Image out = myTextures->VirtualHeadTexture()->ReadPixels();
        // Red sits in the top byte: 0xCC9980FF reads as 0.8, 0.6, 0.502. The low byte is dropped
        // and alpha is returned as 1.
        uint32_t p = out.At(512, 512);
        return Color(float(p >> 24) / 255, float((p >> 16) & 255) / 255, float((p >> 8) & 255) / 255, 1);
    }
    static bool Near(Color a, Color b, float e = 0.02f) {
        return std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e;
    }
};

} // namespace

TEST_F(HumanVirtualTextureTest, BalancePicksOnePolePerAxisAtATenthOfItsValue) {
    struct Case {
        Vec3 balance, offset;
    };
    // A positive value adds a tenth of itself to its own axis, a negative one to the two others.
    // For {0, -5, 2.5}, y gives 0.5 to x and z, and z adds 0.25 to itself: {0.5, 0, 0.75}.
    const Case CASES[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{-10, 0, 0}, {0, 1, 1}},
        {{10, 10, 10}, {1, 1, 1}},    {{0, -5, 2.5f}, {0.5f, 0, 0.75f}},
        {{-10, -10, -10}, {2, 2, 2}},
    };
    for (const Case& c : CASES) {
        Vec3 o = HumanVirtualTexture::BalanceOffset(c.balance);
        EXPECT_NEAR(o.x, c.offset.x, 1e-6f) << c.balance.x << " " << c.balance.y << " " << c.balance.z;
        EXPECT_NEAR(o.y, c.offset.y, 1e-6f);
        EXPECT_NEAR(o.z, c.offset.z, 1e-6f);
    }
}

TEST_F(HumanVirtualTextureTest, ColoursStartMagentaAndKeepTheirStrengthAcrossAColourChange) {
    EXPECT_EQ(myTextures->BlushColor(), Color(1, 0, 1, 1));
    myTextures->SetBlushStrength(0.3f);
    myTextures->SetBlushColor(Color(0.2f, 0.4f, 0.6f, 0.9f)); // the colour's own alpha is not a strength
    EXPECT_EQ(myTextures->BlushColor(), Color(0.2f, 0.4f, 0.6f, 0.3f));
    // Ramps: the eye's ends on the gradient's last colour, the eye shadow's stops a 256th short.
    Gradient g = Gradient::TwoColor(Color(0, 0, 0, 1), Color(1, 1, 1, 1));
    myTextures->SetIrisColorGradient(g);
    myTextures->SetEyeshadowGradient(g);
    EXPECT_FLOAT_EQ(myTextures->RampValues(HumanVirtualTexture::Ramp::Iris).back().r, 1);
    EXPECT_FLOAT_EQ(myTextures->RampValues(HumanVirtualTexture::Ramp::Eyeshadow).back().r, 255.0f / 256);
    EXPECT_EQ(myTextures->RampValues(HumanVirtualTexture::Ramp::Eyeshadow).size(), 256u);
}

TEST_F(HumanVirtualTextureTest, LayersPaintTheHeadOnlyWhenTheirInputsAreThere) {
    myTextures->SetHeadSkinTexture(Solid(Color(0.8f, 0.6f, 0.5f, 1)));
    myTextures->myHeadMask01 = Solid(Color(1, 0, 0, 1)); // all skin
    myTextures->myHeadMask02 = Solid(Color(1, 1, 0, 1)); // lids and cheeks
    Color bare = Head();
    EXPECT_TRUE(Near(bare, Color(0.8f, 0.6f, 0.5f, 1))) << bare.r << " " << bare.g << " " << bare.b;
    EXPECT_EQ(myTextures->DispatchCount(), 1);

    // A blush nobody coloured shows magenta.
    myTextures->SetBlushTexture(Solid(Color(1, 1, 1, 1)));
    Color blush = Head();
    EXPECT_GT(blush.b, bare.b + 0.08f);
    EXPECT_LT(blush.g, bare.g - 0.2f);
    // Otherwise the blush would still tint the eye shadow render that is compared with the bare
    // skin.
    myTextures->SetBlushTexture(nullptr);

    // Eye shadow waits for its ramp.
    myTextures->SetEyeshadowTexture(Solid(Color(1, 1, 1, 1)));
    myTextures->SetEyeshadowStrength(1);
    EXPECT_TRUE(Near(Head(), bare));
    // Both ends have the same colour, so it does not matter where on the ramp the layer reads.
    myTextures->SetEyeshadowGradient(Gradient::TwoColor(Color(0.1f, 0.2f, 0.6f, 1), Color(0.1f, 0.2f, 0.6f, 1)));
    Color shadow = Head();
    EXPECT_GT(shadow.b, shadow.r);

    // A wide balance toward red warms the skin; lips and layers are not needed for it.
    myTextures->SetEyeshadowTexture(nullptr);
    // As a balance offset this is {1, 0, 0}. Bare red lies 0.2 above green, so the gap has to pass
    // 0.3.
    myTextures->SetSkinColorBalance({10, 0, 0});
    Color warm = Head();
    EXPECT_GT(warm.r - warm.g, bare.r - bare.g + 0.1f);
}

TEST_F(HumanVirtualTextureTest, TheHeadGenderPicksTheWrinkleMapsAndAHatOnlySwitchesTheHairline) {
    myTextures->SetHeadSkinTexture(Solid(Color(1, 1, 1, 1)));
    myTextures->myHeadMask01 = Solid(Color(1, 0, 0, 1));
    // Both genders share one mask, so the two renders can differ only through their base maps.
    myTextures->myFemaleHeadWrinklesMask = myTextures->myMaleHeadWrinklesMask = Solid(Color(0, 0, 1, 0));
    myTextures->myFemaleHeadWrinklesBase = Solid(Color(0, 1, 1, 1)); // creases without red
    myTextures->myMaleHeadWrinklesBase = Solid(Color(1, 1, 0, 1));   // creases without blue
    myTextures->SetWrinklesForehead(1);
    Color female = Head();
    EXPECT_LT(female.r, 0.1f);
    myTextures->HeadShapeGender = EHumanPartGender::Masculine;
    Color male = Head();
    EXPECT_GT(male.r, 0.9f);
    EXPECT_LT(male.b, 0.1f);

    // The hairline needs its texture and the hair's ramp; a hair-hiding hat turns it off and keeps it.
    myTextures->SetWrinklesForehead(0);
    auto line = Solid(Color(1, 1, 1, 1));
    myTextures->SetHairSkinTexture(line);
    myTextures->SetHairGradient(Gradient::TwoColor(Color(0, 0, 0, 1), Color(0, 0, 0, 1)));
    myTextures->SetHairSkinTextureEnabled(true);
    Color hairline = Head();
    EXPECT_LT(hairline.r, 0.8f);
    myTextures->SetHairSkinTextureEnabled(false);
    EXPECT_TRUE(Near(Head(), Color(1, 1, 1, 1)));
    EXPECT_EQ(myTextures->HairSkinTexture(), line);
}
