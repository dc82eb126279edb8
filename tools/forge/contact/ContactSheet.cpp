// forge_contact: renders the forged characters into contact sheets (PNG) with the game's look.
//   forge_contact <data folder> <output folder>

#include "ContactKit.h"

using namespace contact;

// Each sheet is one Sheet call: a file, a pixel size and a callback that fills the canvas with
// r.Draw cells given as x, y, width and height. The base characters f and m are built once and
// shared, so a callback that needs a change works on its own copy. Exit status is 2 for missing
// arguments, 1 when the context or a sheet fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: forge_contact <data folder> <output folder>\n");
        return 2;
    }
    // The first argument is the parent folder: the renderer gets its "characters" subfolder. The
    // output path is used as given.
    fs::path data = fs::path(argv[1]) / "characters", out = argv[2];
    fs::create_directories(out);
    // The context is opened before the Renderer is built, and a failure ends the run before any
    // sheet is started.
    if (!sheets::OpenContext("forge_contact")) return 1;
    try {
        Renderer r(data);
        // Ordered from lightest to darkest, with exactly eight entries. The sheets below either
        // stay under eight by their loop bounds or wrap with % 8, so a change of length must be
        // carried into those formulas.
        const vec3 TONES[8] = {Hex(0xfbe2d0), Hex(0xf3cfb3), Hex(0xe8b694), Hex(0xd39a74),
                               Hex(0xb0785a), Hex(0x8e5a40), Hex(0x6c402c), Hex(0x4a2a1e)};
        // The first argument picks the gender, 0 for F and 1 for M, as in the wardrobe file names.
        // The second is the body weight step, which only the weights sheet moves away from 0.
        Character f = Dressed(0, 0, TONES[1]), m = Dressed(1, 0, TONES[4]);
        Sheet(out / "cast.png", 1600, 1000, [&](cairo_t* c) {
            r.Draw(c, f, 0, 0, 400, 1000, {0, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, f, 400, 0, 400, 1000, {-32, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, m, 800, 0, 400, 1000, {0, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, m, 1200, 0, 400, 1000, {32, vec3(0, .9f, 0), 2.0f, 5});
        });
        Sheet(out / "faces.png", 1600, 800, [&](cairo_t* c) {
            // Copies, because the callback captures f and m by reference and later sheets draw
            // them again. Setting the blink on f itself would close the eyes in the other cells
            // and in every later sheet that uses it.
            Character fb = f, mb = m;
            // parts[1] is the head and parts[0] the body, as the heads and bodies sheets show by
            // replacing their files. Code that edits parts by index relies on this order.
            fb.parts[1].shapes["Blink_L"] = fb.parts[1].shapes["Blink_R"] = 100;
            r.Draw(c, f, 0, 0, 400, 400, {0, vec3(0, 1.64f, 0), .42f, 1.3f});
            r.Draw(c, f, 400, 0, 400, 400, {-30, vec3(0, 1.64f, 0), .42f, 1.3f});
            r.Draw(c, m, 800, 0, 400, 400, {0, vec3(0, 1.64f, 0), .42f, 1.3f});
            r.Draw(c, m, 1200, 0, 400, 400, {30, vec3(0, 1.64f, 0), .42f, 1.3f});
            r.Draw(c, f, 0, 400, 400, 400, {88, vec3(0, 1.64f, 0), .42f, 1.3f});
            r.Draw(c, fb, 400, 400, 400, 400, {-12, vec3(0, 1.64f, 0), .42f, 1.3f});
            r.Draw(c, m, 800, 400, 400, 400, {-88, vec3(0, 1.64f, 0), .42f, 1.3f});
            r.Draw(c, m, 1200, 400, 400, 400, {160, vec3(0, 1.64f, 0), .42f, 1.3f});
        });
        // Steps -1 and 1 stand side by side for each gender, at the same yaw within a pair, so
        // that the silhouettes can be compared directly.
        Sheet(out / "weights.png", 1600, 1000, [&](cairo_t* c) {
            r.Draw(c, Dressed(0, -1, TONES[0]), 0, 0, 400, 1000, {-15, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, Dressed(0, 1, TONES[6]), 400, 0, 400, 1000, {-15, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, Dressed(1, -1, TONES[2]), 800, 0, 400, 1000, {15, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, Dressed(1, 1, TONES[7]), 1200, 0, 400, 1000, {15, vec3(0, .9f, 0), 2.0f, 5});
        });
        Sheet(out / "pose.png", 1600, 1000, [&](cairo_t* c) {
            // Bones are addressed by name, each with three angles. One pose serves both genders,
            // and its left and right limbs differ on purpose of coverage: a sharply bent right
            // elbow, a raised left leg with a bent knee, and partly curled right fingers.
            auto bent = Pose({{"ORG-Arm.R", {-40, 0, 30}},
                              {"ORG-ForeArm.R", {-95, 0, 0}},
                              {"ORG-Arm.L", {10, 0, -20}},
                              {"ORG-ForeArm.L", {-40, 0, 0}},
                              {"ORG-UpLeg.L", {-50, 0, 0}},
                              {"ORG-Leg.L", {75, 0, 0}},
                              {"ORG-Head", {8, 20, 0}},
                              {"Index1.R", {30, 0, 0}},
                              {"Middle1.R", {45, 0, 0}},
                              {"Ring1.R", {55, 0, 0}}});
            Character fp = f, mp = m;
            fp.pose = mp.pose = bent;
            r.Draw(c, fp, 0, 0, 400, 1000, {0, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, fp, 400, 0, 400, 1000, {60, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, mp, 800, 0, 400, 1000, {0, vec3(0, .9f, 0), 2.0f, 5});
            r.Draw(c, mp, 1200, 0, 400, 1000, {-60, vec3(0, .9f, 0), 2.0f, 5});
        });
        // Filled by position: top, bottom, one-piece garment, shoes, headwear, glasses. An empty
        // string leaves a slot unused. Each row fills either the first two slots or the third,
        // never both, so a dress or suit isn't drawn over separate clothes.
        const std::vector<Outfit> looks = {
            {"TShirt01Stripes", "Jeans01Blue", "", "LowTopSneakers01White", "Cap01Navy", ""},
            {"Shirt01White", "Trousers01Grey", "", "AnkleBoots01Brown", "", "Glasses01Black"},
            {"Hoodie01Grey", "Shorts01Navy", "", "HighTopSneakers01Red", "", ""},
            {"Jacket01Navy", "Trousers01Black", "", "Flats01Black", "", ""},
            {"", "", "Dress01Dots", "KneeBoots01Black", "", ""},
            {"", "", "MaxiDress01Floral", "HighHeels01Gold", "SunHat01Cream", ""},
            {"", "", "Suit01Navy", "HighHeels01Black", "", "Glasses01Gold"},
            {"TankTop01Pink", "Skirt01Floral", "", "Flats01Pink", "Beanie01Yellow", ""},
        };
        // The same eight looks are drawn once per gender, so the two files can be compared cell by
        // cell. The callback holds g by reference and must therefore run before its Sheet call
        // returns.
        for (int g = 0; g < 2; ++g)
            Sheet(out / (g ? "wardrobe_M.png" : "wardrobe_F.png"), 2400, 750, [&](cairo_t* c) {
                for (int i = 0; i < 8; ++i)
                    r.Draw(c, Dressed(g, 0, TONES[size_t(i)], looks[size_t(i)]), i * 300, 0, 300, 750,
                           {float(i % 2 ? -20 : 15), vec3(0, .9f, 0), 2.0f, 5});
            });
        // Face variety: head shapes, eye shapes, noses and mouths mixed, on both genders.
        Sheet(out / "heads.png", 1600, 800, [&](cairo_t* c) {
            // The row is the gender and the column k picks the features, each with a different
            // offset so they don't move in step. For i = 6: g = 1, k = 2, giving
            // Head_M_EyeShape03.glb, MaleHeadShape03, Nose04, Mouth01 and TONES[2], in the cell at
            // 800, 400.
            for (int i = 0; i < 8; ++i) {
                int g = i / 4, k = i % 4;
                std::string G = g ? "M" : "F";
                Character ch = Dressed(g, 0, TONES[size_t((i * 3) % 8)]);
                ch.parts[1].file = "Head_" + G + "_EyeShape0" + std::to_string(k + 1) + ".glb";
                auto& s = ch.parts[1].shapes;
                // There are three head shapes for four columns, so k = 3 wraps back to shape 01.
                // FaceVolume is added in that column, which keeps it distinct from the first.
                s[std::string(g ? "Male" : "Female") + "HeadShape0" + std::to_string(k % 3 + 1)] = 100;
                s["Nose0" + std::to_string((k + 1) % 4 + 1)] = 100;
                s["Mouth0" + std::to_string((k + 2) % 4 + 1)] = 100;
                if (k == 3) s["FaceVolume"] = 100;
                r.Draw(c, ch, (i % 4) * 400, (i / 4) * 400, 400, 400,
                       {float(k % 2 ? 18 : -8), vec3(0, 1.64f, 0), .42f, 1.3f});
            }
        });
        // LongHair01 is listed twice, at 4 and 11. With i % 6 these take colour pairs 4 and 5, so
        // the same style appears in two colours.
        const char* STYLES[] = {"ShortHair01",   "ShortHair02", "BuzzCut01",   "BobHair01",
                                "LongHair01",    "LongHair02",  "BunHair01",   "PonytailHair01",
                                "BraidedHair01", "CurlyHair01", "CoilyHair01", "LongHair01"};
        // Each pair is the dark end and then the light end of the hair ramp, copied to hairLo and
        // hairHi.
        const vec3 HAIR[6][2] = {{Hex(0x4a2a1a), Hex(0xa0603a)}, {Hex(0x2e2019), Hex(0x6a4a36)},
                                 {Hex(0x1c1618), Hex(0x3e3238)}, {Hex(0x6a4a22), Hex(0xd8b068)},
                                 {Hex(0x5a1e12), Hex(0xc04a28)}, {Hex(0x3a3036), Hex(0x8a7a86)}};
        Sheet(out / "hair.png", 1800, 900, [&](cairo_t* c) {
            for (int i = 0; i < 12; ++i) {
                Outfit o;
                o.hair = STYLES[i];
                // Cells 1, 2 and 10 are the male ones, and each gets a different beard. These
                // indices are tied to the order of STYLES, as are 7 and 8 in the yaw below.
                int g = i == 1 || i == 2 || i == 10 ? 1 : 0;
                if (g && i == 1) o.beard = "ShortBeard01";
                if (g && i == 2) o.beard = "FullBeard01";
                if (g && i == 10) o.beard = "Stubble01";
                Character ch = Dressed(g, 0, TONES[size_t((i * 5) % 8)], o);
                ch.hairLo = HAIR[i % 6][0];
                ch.hairHi = HAIR[i % 6][1];
                // The ponytail and the braids (7 and 8) are turned most of the way round, since
                // their shape lies behind the head. The others alternate between 28 and -22.
                float yaw = i == 7 || i == 8 ? 150.0f : i % 2 ? 28.0f : -22.0f;
                r.Draw(c, ch, (i % 6) * 300, (i / 6) * 450, 300, 450, {yaw, vec3(0, 1.6f, 0), .62f, 1.6f});
            }
        });
        Sheet(out / "hands.png", 1600, 400, [&](cairo_t* c) {
            auto grip = Pose({{"ORG-Arm.R", {-20, 0, 10}},
                              {"ORG-ForeArm.R", {-70, 0, 0}},
                              {"Index1.R", {40, 0, 0}},
                              {"Index2.R", {50, 0, 0}},
                              {"Middle1.R", {50, 0, 0}},
                              {"Middle2.R", {60, 0, 0}},
                              {"Ring1.R", {60, 0, 0}},
                              {"Ring2.R", {65, 0, 0}},
                              {"Little1.R", {65, 0, 0}},
                              {"Little2.R", {65, 0, 0}},
                              {"Thumb2.R", {20, 0, 0}}});
            Character fg = f, mg = m;
            fg.pose = mg.pose = grip;
            // Position of the right hand joint in the unposed rig, used to aim at the relaxed
            // hands. Both genders share the adult rig, so one point serves f and m.
            vec3 hr = Rig::Adult().Head("ORG-Hand.R");
            // The grip raises the arm and bends the elbow, which carries the hand away from hr.
            // The aim point is therefore taken from the posed bone matrix, whose column 3 is its
            // translation.
            vec3 hg = vec3(Rig::Adult().Posed(grip)[size_t(Rig::Adult().Index("ORG-Hand.R"))][3]);
            r.Draw(c, f, 0, 0, 400, 400, {-60, hr + vec3(0, -.06f, 0), .26f, 1.2f});
            r.Draw(c, m, 400, 0, 400, 400, {-110, hr + vec3(0, -.06f, 0), .26f, 1.2f});
            r.Draw(c, fg, 800, 0, 400, 400, {-30, hg + vec3(0, -.04f, 0), .3f, 1.2f});
            r.Draw(c, mg, 1200, 0, 400, 400, {-70, hg + vec3(0, -.04f, 0), .3f, 1.2f});
        });
        Sheet(out / "bodies.png", 1600, 1000, [&](cairo_t* c) {
            Outfit bare;
            // Only these three slots are emptied; the other Outfit fields keep their defaults.
            bare.top = bare.bottom = bare.shoes = "";
            const char* bodies[4] = {"FemaleBody01.glb", "FemaleBody02.glb", "MaleBody01.glb", "MaleBody02.glb"};
            for (int i = 0; i < 4; ++i) {
                // i / 2 gives genders 0, 0, 1, 1, which must match the order of bodies, because
                // the file set next replaces the body that Dressed chose. Tones are 1, 3, 5 and 7.
                Character ch = Dressed(i / 2, 0, TONES[size_t(i * 2 + 1)], bare);
                ch.parts[0].file = bodies[i];
                r.Draw(c, ch, i * 400, 0, 400, 1000, {float(i % 2 ? 25 : -15), vec3(0, .9f, 0), 2.0f, 5});
            }
        });
        Sheet(out / "makeup.png", 1600, 400, [&](cairo_t* c) {
            struct Row {
                int g;
                const char *brows, *blush, *liner, *shadow, *lip, *freck;
                vec3 lipCol, shadowCol;
            };
            // An empty name leaves that layer out. The male row uses only brows and freckles, so
            // its lip and shadow colours are there just to fill the row.
            const Row rows[4] = {{0, "Eyebrows02.png", "Blush02.png", "Eyeliner02.png", "Eyeshadow01.png",
                                  "Lipstick01.png", "", Hex(0xb8283c), Hex(0x8a5a7a)},
                                 {0, "Eyebrows04.png", "Blush03.png", "Eyeliner03.png", "Eyeshadow03.png",
                                  "Lipstick03.png", "Freckles02.png", Hex(0x7a2a3a), Hex(0x4a3a5a)},
                                 {0, "Eyebrows03.png", "Blush01.png", "Eyeliner01.png", "Eyeshadow02.png",
                                  "Lipstick02.png", "Freckles03.png", Hex(0xd86a6a), Hex(0xc89060)},
                                 {1, "Eyebrows04.png", "", "", "", "", "Freckles01.png", Hex(0xd86a6a), Hex(0xc89060)}};
            for (int i = 0; i < 4; ++i) {
                Outfit o;
                o.hair = i == 0 ? "LongHair01" : i == 1 ? "BunHair01" : i == 2 ? "BobHair01" : "ShortHair01";
                Character ch = Dressed(rows[i].g, 0, TONES[size_t(i * 2 + 1)], o);
                ch.brows = rows[i].brows, ch.blush = rows[i].blush, ch.liner = rows[i].liner,
                ch.shadow = rows[i].shadow;
                ch.lipstick = rows[i].lip, ch.freckles = rows[i].freck, ch.lipCol = rows[i].lipCol,
                ch.shadowCol = rows[i].shadowCol;
                r.Draw(c, ch, i * 400, 0, 400, 400, {float(i % 2 ? 15 : -10), vec3(0, 1.64f, 0), .34f, 1.3f});
            }
        });
        Sheet(out / "tones.png", 1600, 500, [&](cairo_t* c) {
            // Walks the tones in order from left to right, with even cells female and odd cells
            // male.
            for (int i = 0; i < 8; ++i)
                r.Draw(c, Dressed(i & 1, 0, TONES[i]), i * 200, 0, 200, 500, {0, vec3(0, 1.36f, 0), 1.05f, 2.6f});
        });
    } catch (const std::exception& e) {
        // The first exception ends the run, so the sheets that come after the failing one aren't
        // drawn.
        std::fprintf(stderr, "forge_contact: %s\n", e.what());
        return 1;
    }
    return 0;
}
