/*
 * Builds whole characters from the template, draws them through six cameras that tile the screen,
 * and checks the picture by counting and comparing pixels. A test builds and initialises its
 * people, poses them if it needs to, places the cameras with Cell, runs some frames and only then
 * reads the screen, which it saves as a PNG and measures. Without the character files the tests
 * skip themselves.
 */
#include "RigFixture.h"
#include "character/human/HumanTemplate.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "foundation/archives/HumanConfig.h"

#include <fstream>

namespace {

class HumanContactSheetTest : public DrawingRigTest {
protected:
    /// A camera drawing into one cell of a 3 x 2 sheet, looking at `target` from `from`.
    void Cell(int column, int row, Vec3 from, Vec3 target, float fov) {
        auto o = Object::Create("Camera");
        // The position comes before LookAt, since the aim depends on where the camera stands.
        o->SetPosition(from);
        o->LookAt(target);
        auto c = o->AddComponent<gfx::Camera>();
        c->SetFieldOfView(fov);
        // Coverage compares against this colour in bytes: 0.93, 0.91 and 0.88 of 255 are about
        // 237, 232 and 224. Change both together.
        c->SetBackground(Color(0.93f, 0.91f, 0.88f, 1));
        // Viewport y runs upwards, so row 0 takes the upper half: cell (2, 1) starts at x = 2/3, y
        // = 0.
        c->SetViewport(Rect(float(column) / 3, row == 0 ? 0.5f : 0.0f, 1.0f / 3, 0.5f));
    }
    static void Save(const gfx::Image& image, const std::string& name) {
        auto png = io::Png::Encode(image.width, image.height, image.rgba);
        if (png) std::ofstream(name, std::ios::binary) << *png;
    }
    /// Share of pixels in a cell that differ from the background.
    static float Coverage(const gfx::Image& image, int column, int row) {
        // Image rows run down from the top, so row 0 matches the upper viewport. Division drops
        // the remainder: at a width of 1000 a cell is 333 wide and the last pixel column is not
        // counted.
        int w = image.width / 3, h = image.height / 2, hits = 0;
        for (int y = row * h; y < (row + 1) * h; ++y)
            for (int x = column * w; x < (column + 1) * w; ++x) {
                uint32_t p = image.At(x, y);
                int r = int(p >> 24), g = int((p >> 16) & 255), b = int((p >> 8) & 255);
                // The three channel differences are summed, so 227, 222, 214 differs by exactly 30
                // and still counts as background, while one level more is a hit.
                hits += std::abs(r - 237) + std::abs(g - 232) + std::abs(b - 224) > 30;
            }
        return float(hits) / float(w * h);
    }
};

} // namespace

TEST_F(HumanContactSheetTest, ADressedCharacterDrawsFromEverySide) {
    if (!HumanTemplate::Available(CharactersFolder())) GTEST_SKIP() << "no character files";
    gfx::Graphics::SetAntiAliasing(gfx::AntiAliasing::Fxaa);
    auto light = Object::Create("Sun");
    light->SetEulerAngles({40, 150, 0});
    light->AddComponent<gfx::Light>();

    auto woman = HumanTemplate::Build(CharactersFolder(), {}, "Woman");
    auto him = HumanTemplate::Build(CharactersFolder(), HumanTemplate::Parts::Masculine(), "Man");
    ASSERT_TRUE(woman && him);
    him->SetPosition({0.9f, 0, 0});
    for (auto& o : {woman, him}) {
        auto config = std::make_shared<HumanConfig>();
        // The object's name serves as the record's id, and each character gets a record of its
        // own.
        config->Init(o->Name());
        auto human = o->GetComponent<Human>();
        human->Init(config);
        human->Bake(); // the template's own tone, eyes and hair colour
        human->SetHeadBlendShape("MouthClosed", 100);
        human->SetHeadBlendShape("Smile_L", 100);
        human->SetHeadBlendShape("Smile_R", 100);
    }
    // Body and head must both be masculine before the neck shapes are applied; with the body alone
    // the Neck_Male weight stays 0.
    him->GetComponent<Human>()->SetBodyShapeGender(EHumanPartGender::Masculine);
    him->GetComponent<Human>()->SetHeadShapeGender(EHumanPartGender::Masculine);
    him->GetComponent<Human>()->ApplyNeckBlendShapes();

    // Top row: her from the front, him three quarters, her from behind; bottom row: faces and feet.
    Cell(0, 0, {0.0f, 1.0f, 4.4f}, {0.0f, 0.92f, 0}, 26);
    // He stands at x = 0.9, so this camera is 1.7 to his side and 3.6 in front, about 25 degrees
    // off his axis.
    Cell(1, 0, {2.6f, 1.05f, 3.6f}, {0.9f, 0.92f, 0}, 26);
    Cell(2, 0, {0.0f, 1.0f, -4.4f}, {0.0f, 0.92f, 0}, 26);
    Cell(0, 1, {0.0f, 1.6f, 1.3f}, {0, 1.58f, 0}, 20);
    Cell(1, 1, {1.4f, 1.63f, 1.1f}, {0.9f, 1.6f, 0}, 20);
    Cell(2, 1, {0.35f, 0.5f, 1.5f}, {0.0f, 0.12f, 0}, 34);

    Frames(3);
    gfx::Image sheet = gfx::Graphics::ReadScreen();
    Save(sheet, "HumanContactSheet.png");
    // More than a twentieth of the cell must differ from the background: over 2000 pixels in a 200
    // x 200 cell. That shows something was drawn there, not that it looks right.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row) EXPECT_GT(Coverage(sheet, column, row), 0.05f) << column << "," << row;
    int errors = 0;
    for (auto& [level, text] : myLog) errors += level == LogLevel::Error;
    EXPECT_EQ(errors, 0);
}

TEST_F(HumanContactSheetTest, ABentPoseKeepsItsCorrectivesSound) {
    if (!HumanTemplate::Available(CharactersFolder())) GTEST_SKIP() << "no character files";
    auto light = Object::Create("Sun");
    light->SetEulerAngles({40, 150, 0});
    light->AddComponent<gfx::Light>();
    auto woman = HumanTemplate::Build(CharactersFolder(), {}, "Woman");
    ASSERT_TRUE(woman);
    auto config = std::make_shared<HumanConfig>();
    config->Init("Woman");
    woman->GetComponent<Human>()->Init(config);

    // Knees, elbows, wrists and a raised arm, as a pose would leave them before the late passes.
    auto bend = [&](const char* bone, Vec3 degrees) {
        auto b = woman->FindDeep(bone);
        // Multiplying on the right turns the bone about its own axes, on top of the rotation it
        // already has.
        b->SetLocalRotation(b->LocalRotation() * math::Euler(degrees));
    };
    // The bends follow Init because Init puts the leg bones back to their rest pose and would wipe
    // out a knee bent earlier.
    bend("ORG-Leg.L", {-70, 0, 0});
    bend("ORG-UpLeg.L", {60, 0, 0});
    bend("ORG-ForeArm.R", {-80, 0, 0});
    bend("ORG-Hand.R", {0, 0, 40});
    bend("ORG-Arm.L", {0, 0, -50});

    Cell(0, 0, {0.0f, 1.0f, 4.4f}, {0.0f, 0.92f, 0}, 26);
    Cell(1, 0, {3.6f, 1.0f, 0.0f}, {0.0f, 0.92f, 0}, 26);
    Cell(2, 0, {-3.6f, 1.0f, 1.0f}, {0.0f, 0.92f, 0}, 26);
    Cell(0, 1, {-1.2f, 0.7f, 1.2f}, {-0.1f, 0.55f, 0.2f}, 34);
    Cell(1, 1, {1.0f, 1.15f, 0.7f}, {0.22f, 1.0f, 0}, 34);
    Cell(2, 1, {0.8f, 1.5f, 0.9f}, {-0.2f, 1.35f, 0}, 34);
    Frames(3);
    gfx::Image sheet = gfx::Graphics::ReadScreen();
    Save(sheet, "HumanBentPose.png");
    // Read after the frames have run, since the correctives answer the bent pose during them. The
    // knee must swell, but by no more than 35 percent.
    auto knee = woman->FindDeep("EXT-Knee_Correction.L");
    EXPECT_GT(knee->LocalScale().y, 1.0f);
    EXPECT_LE(knee->LocalScale().y, 1.35f);
    // The elbow folds forward: both its correctives swell.
    EXPECT_GT(woman->FindDeep("EXT-Elbow_Outer_Correction.R")->LocalScale().y, 1.2f);
    EXPECT_GT(woman->FindDeep("EXT-Elbow_Inner_Correction.R")->LocalScale().y, 1.0f);
    // Coverage is asked of the three full views in the top row; the close-ups below are only
    // saved.
    for (int column = 0; column < 3; ++column) EXPECT_GT(Coverage(sheet, column, 0), 0.05f) << column;
}

TEST_F(HumanContactSheetTest, WithItsSlotsEmptyACharacterWearsUnderwear) {
    if (!HumanTemplate::Available(CharactersFolder())) GTEST_SKIP() << "no character files";
    auto light = Object::Create("Sun");
    light->SetEulerAngles({40, 150, 0});
    light->AddComponent<gfx::Light>();
    HumanTemplate::Parts bare;
    bare.top = bare.bottom = bare.shoes = "";
    bare.hide = {};
    // Copied after the slots are emptied, so he starts as bare as she does and differs only in
    // body, head and hair.
    HumanTemplate::Parts man = bare;
    man.body = "MaleBody01";
    man.head = "Head_M_EyeShape01";
    man.hair = "ShortHair01_M";
    auto woman = HumanTemplate::Build(CharactersFolder(), bare, "Woman");
    auto him = HumanTemplate::Build(CharactersFolder(), man, "Man");
    ASSERT_TRUE(woman && him);
    him->SetPosition({0.9f, 0, 0});
    for (auto& o : {woman, him}) {
        auto config = std::make_shared<HumanConfig>();
        config->Init(o->Name());
        auto human = o->GetComponent<Human>();
        human->Init(config);
        human->Bake();
    }
    Cell(0, 0, {0.0f, 1.0f, 4.4f}, {0.0f, 0.92f, 0}, 26);
    Cell(1, 0, {0.9f, 1.0f, 4.4f}, {0.9f, 0.92f, 0}, 26);
    Cell(2, 0, {0.0f, 1.0f, -4.4f}, {0.0f, 0.92f, 0}, 26);
    Frames(12);
    gfx::Image sheet = gfx::Graphics::ReadScreen();
    Save(sheet, "HumanUnderwear.png");
    // Her hips are covered: the middle of the first cell at hip height is not skin coloured.
    auto at = [&](int x, int y) {
        uint32_t p = sheet.At(x, y);
        return Vec3(float(p >> 24), float((p >> 16) & 255), float((p >> 8) & 255)) / 255.0f;
    };
    int w = sheet.width / 3, h = sheet.height / 2;
    // Both points lie in her front view. In a cell 400 wide and 410 high, hips is pixel (200, 213)
    // and thigh is (180, 254), counted from the top.
    Vec3 hips = at(w / 2, int(float(h) * 0.52f)), thigh = at(w / 2 - w / 20, int(float(h) * 0.62f));
    // Comparing with her own thigh avoids writing a skin colour into the test. The distance is
    // over all three channels from 0 to 1, so 39 levels in one channel are enough and 38 are not.
    EXPECT_GT(glm::length(hips - thigh), 0.15f) << hips.x << " " << thigh.x;
}
