/*
 * Fills in records through callbacks, lets Build turn them into characters, and looks at what
 * reaches the head texture and the screen. The first test measures: it counts dispatches and
 * averages small boxes of the composited texture. The other two line up eight characters, give
 * each a camera in a 2 x 4 sheet, and save the picture; by themselves they fail only on a
 * character that isn't built or on logged errors, so a wrong look has to be seen in the PNG.
 */
#include "RigFixture.h"
#include "character/human/HumanTemplate.h"
#include "character/human/HumanVirtualTexture.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "foundation/archives/HumanConfig.h"

#include <filesystem>
#include <fstream>

namespace {

/// Characters built from records through the generated catalogue, drawn face on: what the
/// composited textures make of skin tones, eyes, brows, lips and make-up.
class HumanFacesTest : public CatalogueRigTest {
protected:
    void SetUp() override {
        CatalogueRigTest::SetUp();
        // The base SetUp has to run before this flag is read. GTEST_SKIP returns from here, so
        // neither the loader nor the light is set up, and the test body is not run.
        if (!myHasCatalogue) GTEST_SKIP() << "no character files";
        Run(AssetLoader::MakeValid());
        auto light = Object::Create("Sun");
        light->SetEulerAngles({35, 160, 0});
        light->AddComponent<gfx::Light>();
    }
    /// A camera on one face, in a cell of a columns x rows sheet.
    void Face(int column, int row, int columns, int rows, Vec3 at) {
        auto o = Object::Create("Camera");
        // `at` is where the character stands, not the face: the camera is 1.64 above it and 1.05
        // in front, aimed almost level.
        o->SetPosition(at + Vec3(0.0f, 1.64f, 1.05f));
        o->LookAt(at + Vec3(0.0f, 1.63f, 0));
        auto c = o->AddComponent<gfx::Camera>();
        c->SetFieldOfView(17);
        c->SetBackground(Color(0.86f, 0.86f, 0.92f, 1));
        // Rows are counted from the top while viewport y runs upwards, hence the 1 minus: with
        // four rows, row 0 starts at y = 0.75 and row 3 at 0.
        c->SetViewport(Rect(float(column) / float(columns), 1 - float(row + 1) / float(rows), 1.0f / float(columns),
                            1.0f / float(rows)));
    }
};

/// Mean colour of a box of the composited head texture, in texture coordinates.
Color Mean(gfx::Texture& t, float u0, float v0, float u1, float v1) {
    // Reads the whole texture back on each call, however small the box.
    gfx::Image img = t.ReadPixels();
    Vec4 sum(0);
    int n = 0;
    // v runs up and image rows run down, so the upper edge v1 gives the first row. With a height
    // of 1024, v from 0.36 to 0.40 covers rows 614 to 654.
    for (int y = int((1 - v1) * float(img.height)); y < int((1 - v0) * float(img.height)); ++y)
        for (int x = int(u0 * float(img.width)); x < int(u1 * float(img.width)); ++x, ++n) {
            uint32_t p = img.At(x, y);
            sum += Vec4(float(p >> 24), float((p >> 16) & 255), float((p >> 8) & 255), 255) / 255.0f;
        }
    // A box too small to hold a pixel gives black instead of a division by zero.
    sum /= float(std::max(n, 1));
    return Color(sum.x, sum.y, sum.z, 1);
}

} // namespace

TEST_F(HumanFacesTest, ARecordPaintsItsToneEyesAndMakeUpInFiveDispatches) {
    auto plain = Build("Plain", [](HumanConfig&) {});
    ASSERT_TRUE(plain);
    EXPECT_EQ(Errors(), 0) << FirstError();
    // A reference into the plain character, which must stay alive until its cheek is measured
    // below, after the second one is built.
    auto& vt = *plain->myHumanVirtualTexture;
    // The count keeps adding up over the character's life, so it is read before any setter adds to
    // it.
    EXPECT_EQ(vt.DispatchCount(), 5); // one per composited texture
    Save(vt.VirtualHeadTexture()->ReadPixels(), "HumanHeadTexture.png");
    // Compares the texture objects themselves: a material holding a copy with equal pixels would
    // fail.
    EXPECT_EQ(plain->HeadMaterial()->GetTexture("_BaseMap"), vt.VirtualHeadTexture());
    EXPECT_EQ(plain->BodyMaterial()->GetTexture("_BaseMap"), vt.VirtualBodyTexture());

    auto deep = Build("Deep", [](HumanConfig& c) {
        c.SkinTone = "SkintoneVeryDeep";
        c.EyeIrisColor = "EyeColorGreen";
        c.Lipstick = "Lipstick01";
        c.LipstickColor = "LipstickColorRed01";
        c.LipstickStrength = 1;
    });
    ASSERT_TRUE(deep);
    // The cheek is skin: deep is darker than medium. The lips carry the lipstick's red.
    Color cheekMedium = Mean(*vt.VirtualHeadTexture(), 0.64f, 0.36f, 0.68f, 0.40f);
    // The same box on both heads, so tone is compared at one spot of the layout.
    Color cheekDeep = Mean(*deep->myHumanVirtualTexture->VirtualHeadTexture(), 0.64f, 0.36f, 0.68f, 0.40f);
    // The margin is a quarter of the range: with a medium red of 0.80 the deep one must be below
    // 0.55.
    EXPECT_GT(cheekMedium.r, cheekDeep.r + 0.25f);
    // A thin strip about the middle of the mouth; on a 1024 x 1024 texture it is 41 pixels wide
    // and 14 high.
    Color lips = Mean(*deep->myHumanVirtualTexture->VirtualHeadTexture(), 0.48f, 0.245f, 0.52f, 0.258f);
    // A ratio rather than a fixed red: at 0.5 red, green must be under 0.2.
    EXPECT_GT(lips.r, lips.g * 2.5f) << lips.r << " " << lips.g;

    // A make-up slider step is one dispatch.
    int before = deep->myHumanVirtualTexture->DispatchCount();
    deep->SetLipstickStrength(0.4f);
    EXPECT_EQ(deep->myHumanVirtualTexture->DispatchCount(), before + 1);
    // The setter writes the strength back into the active record as well as repainting.
    EXPECT_FLOAT_EQ(deep->GetActiveConfigRef()->LipstickStrength, 0.4f);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// One character for each of eight skin tones, female at even and male at odd indices, so that pale
// and dark skin are seen with different brows, make-up and hair.
TEST_F(HumanFacesTest, FacesAtEveryToneAndMakeUp) {
    struct Look {
        const char* tone;
        const char* eyes;
        const char* brows;
        const char* browColor;
        const char* blush;
        const char* liner;
        const char* shadow;
        // Read only when a shadow is named, just as lipColor needs a lipstick; otherwise the
        // record keeps its own colour.
        const char* shadowColor;
        const char* lipstick;
        const char* lipColor;
        const char* freckles;
        const char* hair;
        bool male;
    };
    const Look LOOKS[8] = {
        {"SkintoneVeryLight", "EyeColorGreen", "Eyebrows01", "EyebrowColorAuburn", "Blush01", "", "", "", "Lipstick02",
         "LipstickColorNude01", "Freckles02", "HairColorAuburn", false},
        {"SkintoneLight", "EyeColorBlue", "Eyebrows04", "EyebrowColorBrown", "", "", "", "", "", "", "",
         "HairColorBrown", true},
        {"SkintoneLightMedium", "EyeColorHazel", "Eyebrows02", "EyebrowColorDarkBrown", "Blush02", "Eyeliner02",
         "Eyeshadow01", "EyeshadowColor01", "Lipstick01", "LipstickColorRed03", "", "HairColorBlack", false},
        {"SkintoneMedium", "EyeColorGrey", "Eyebrows03", "EyebrowColorBlack", "", "", "", "", "", "", "Freckles01",
         "HairColorDarkBrown", true},
        {"SkintoneTan", "EyeColorBrown", "Eyebrows01", "EyebrowColorBlack", "Blush03", "Eyeliner01", "Eyeshadow02",
         "EyeshadowColor02", "Lipstick03", "LipstickColorBerry01", "", "HairColorBlack", false},
        {"SkintoneBrown", "EyeColorAmber", "Eyebrows04", "EyebrowColorBlack", "", "", "", "", "", "", "",
         "HairColorBlack", true},
        {"SkintoneDeep", "EyeColorDarkBrown", "Eyebrows02", "EyebrowColorBlack", "Blush01", "Eyeliner03", "Eyeshadow03",
         "EyeshadowColor06", "Lipstick01", "LipstickColorPlum01", "", "HairColorBlack", false},
        {"SkintoneVeryDeep", "EyeColorDarkBrown", "Eyebrows03", "EyebrowColorBlack", "", "", "", "", "", "", "",
         "HairColorBlack", true},
    };
    gfx::Graphics::SetAntiAliasing(gfx::AntiAliasing::Fxaa);
    for (int i = 0; i < 8; ++i) {
        const Look& l = LOOKS[i];
        // Two units between neighbours, so the last of the eight stands at x = 14. Face gets the
        // same point and follows each one.
        Vec3 at(float(i) * 2, 0, 0);
        auto human = Build(
            l.tone,
            [&](HumanConfig& c) {
                c.SkinTone = l.tone;
                c.EyeIrisColor = l.eyes;
                c.Eyebrows = l.brows;
                c.EyebrowColor = l.browColor;
                // The commas keep name and strength under the one condition, so a look without
                // blush leaves both fields as the record had them. The lines below work the same
                // way.
                if (*l.blush) c.Blush = l.blush, c.BlushStrength = 0.8f;
                if (*l.liner) c.Eyeliner = l.liner, c.EyelinerStrength = 0.9f;
                if (*l.shadow) c.Eyeshadow = l.shadow, c.EyeshadowColor = l.shadowColor, c.EyeshadowStrength = 0.8f;
                if (*l.lipstick) c.Lipstick = l.lipstick, c.LipstickColor = l.lipColor, c.LipstickStrength = 0.85f;
                if (*l.freckles) c.Freckles = l.freckles;
                c.HairColor = l.hair;
                // Indexed by the same i as LOOKS, as are the beards below: reordering one table
                // without the others gives styles and beards to the wrong people.
                const char* STYLES[8] = {"LongHair01",    "ShortHair02", "BobHair01",      "ShortHair01",
                                         "BraidedHair01", "BuzzCut01",   "PonytailHair01", "CoilyHair01"};
                c.Hair = STYLES[i];
                const char* BEARDS[8] = {"", "", "", "Stubble01", "", "ShortBeard01", "", "FullBeard01"};
                if (*BEARDS[i]) c.FacialHair = BEARDS[i], c.FacialHairColor = "FacialHairColorBlack";
                c.HairHighlightColor = "HairColorBlonde";
                // Faces 0, 3 and 6 get the strong highlight, the other five the faint one.
                c.HairHighlightStrength01 = i % 3 == 0 ? 0.6f : 0.2f;
            },
            l.male, at);
        ASSERT_TRUE(human) << l.tone;
        // Fills the sheet left to right, then down: face 5 goes to column 1, row 2.
        Face(i % 2, i / 2, 2, 4, at);
    }
    Frames(3);
    gfx::Image sheet = gfx::Graphics::ReadScreen();
    Save(sheet, "HumanFacesSheet.png");
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// Each character has one group of settings pushed far out and is otherwise built alike, so a fault
// in the picture points to the group in its cell.
TEST_F(HumanFacesTest, SliderEndsLookSound) {
    struct End {
        const char* name;
        std::function<void(HumanConfig&)> look;
    };
    const End ENDS[8] = {
        {"Wrinkles",
         [](HumanConfig& c) { c.WrinklesEyes = c.WrinklesCheeks = c.WrinklesForehead = c.WrinklesLips = 1; }},
        {"Red", [](HumanConfig& c) { c.SkinColorBalance = Vec3(10, 0, 0); }},
        {"Cyan", [](HumanConfig& c) { c.SkinColorBalance = Vec3(-10, 0, 0); }},
        {"Yellow", [](HumanConfig& c) { c.SkinColorBalance = Vec3(0, 0, -10); }},
        {"Pale", [](HumanConfig& c) { c.SkinHSV = Vec3(0, -0.2f, 0.15f); }},
        {"Lips", [](HumanConfig& c) { c.LipColorBalance = Vec3(10, -10, 0); }},
        {"Iris", [](HumanConfig& c) { c.EyeIrisColorHSV = Vec3(0.5f, 0, 0); }},
        {"FullMakeUp",
         [](HumanConfig& c) {
             // Names and strengths only: the colours of shadow, lips and the rest stay whatever
             // the record holds.
             c.Blush = "Blush01", c.BlushStrength = 1;
             c.Eyeliner = "Eyeliner02", c.EyelinerStrength = 1;
             c.Eyeshadow = "Eyeshadow03", c.EyeshadowStrength = 1;
             c.Lipstick = "Lipstick03", c.LipstickStrength = 1;
         }},
    };
    gfx::Graphics::SetAntiAliasing(gfx::AntiAliasing::Fxaa);
    for (int i = 0; i < 8; ++i) {
        Vec3 at(float(i) * 2, 0, 0);
        // All eight are built as female, so sex is not a second difference between cells.
        ASSERT_TRUE(Build(ENDS[i].name, ENDS[i].look, false, at)) << ENDS[i].name;
        Face(i % 2, i / 2, 2, 4, at);
    }
    Frames(12);
    Save(gfx::Graphics::ReadScreen(), "HumanSliderEnds.png");
    EXPECT_EQ(Errors(), 0) << FirstError();
}
