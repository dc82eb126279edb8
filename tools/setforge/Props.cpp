// The hand props. Each is modelled in the space of the right hand's joint: +Y runs from the wrist
// along the fingers, +Z leaves the palm, the thumb lies on -X. With the arm hanging, the hand's -Y is
// up, so a cup stands upright and a closed umbrella points at the ground. A left hand shows the prop
// mirrored in X.

#include "Props.h"
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace setforge {

namespace {

/// The palm's grip: where a held thing's middle sits.
constexpr vec3 GRIP{0, 0.085f, 0.045f};

/// Turns a shape made upright (+Y up) so that it stands up in a hanging hand, and moves it to `at`.
Mesh Upright(const Mesh& m, vec3 at) {
    return Transformed(m, glm::translate(mat4(1), at) * glm::rotate(mat4(1), PI, vec3(0, 0, 1)));
}

Stage BuildTeaCup() {
    Stage s;
    s.name = "PropTeaCup";
    int root = s.Add(s.name, -1);
    int cup = s.Add("Cup", root);
    s.Lit("Glaze", 0xF2EDE4);
    s.Lit("Rim", 0x3F6F8A);
    s.Lit("Tea", 0x8A4F22, "", false);
    // A turned cup with a lip, open at the top, standing in the grip.
    Path2 body = {{0.0f, 0.0f},     {0.028f, 0.0f},   {0.030f, 0.004f}, {0.036f, 0.045f},
                  {0.041f, 0.075f}, {0.043f, 0.080f}, {0.039f, 0.080f}, {0.034f, 0.050f}};
    Mesh shell = Lathe(body, 20);
    vec3 base = GRIP - vec3(0, -0.04f, 0); // the cup's middle in the grip
    s.Put(cup, "Glaze", Upright(shell, base));
    s.Put(cup, "Rim", Upright(Lathe({{0.0415f, 0.072f}, {0.0432f, 0.078f}}, 20), base));
    s.Put(cup, "Tea", Upright(Lathe({{0.0f, 0.062f}, {0.035f, 0.062f}}, 20), base));
    // The handle on the thumb side.
    Path2 loop;
    for (int i = 0; i <= 8; ++i) {
        float a = -PI / 2 + PI * float(i) / 8;
        loop.push_back({-0.040f - 0.018f * std::cos(a), 0.040f + 0.022f * std::sin(a)});
    }
    Mesh handle;
    for (size_t i = 0; i + 1 < loop.size(); ++i) Append(handle, Rod(vec3(loop[i], 0), vec3(loop[i + 1], 0), 0.005f, 6));
    s.Put(cup, "Glaze", Upright(handle, base));
    return s;
}

Stage BuildPhone() {
    Stage s;
    s.name = "PropPhone";
    int root = s.Add(s.name, -1);
    int phone = s.Add("Phone", root);
    s.Lit("Case", 0x2B2D3A);
    s.Unlit("Screen", 0x7FA6C9);
    // Lying in the palm with its screen toward the face when the hand is raised.
    vec3 at{0, 0.095f, 0.018f};
    s.Put(phone, "Case", Box(at, {0.070f, 0.145f, 0.009f}));
    s.Put(phone, "Screen", Box(at + vec3(0, 0, 0.0048f), {0.062f, 0.130f, 0.0008f}));
    return s;
}

Stage BuildBook() {
    Stage s;
    s.name = "PropBook";
    int root = s.Add(s.name, -1);
    int book = s.Add("Book", root);
    s.Lit("Cover", 0x7A2E2E);
    s.Lit("Pages", 0xEDE3C8, "", false);
    // Gripped by its spine, the pages standing clear of the palm.
    vec3 at{0, 0.11f, 0.040f};
    s.Put(book, "Cover", Box(at + vec3(0, 0, -0.0145f), {0.160f, 0.230f, 0.004f}));
    s.Put(book, "Cover", Box(at + vec3(0, 0, 0.0145f), {0.160f, 0.230f, 0.004f}));
    s.Put(book, "Cover", Box(at + vec3(-0.080f, 0, 0), {0.006f, 0.230f, 0.033f}));
    s.Put(book, "Pages", Box(at + vec3(0.003f, 0, 0), {0.150f, 0.222f, 0.025f}));
    return s;
}

Stage BuildUmbrella() {
    Stage s;
    s.name = "PropUmbrella";
    int root = s.Add(s.name, -1);
    int umbrella = s.Add("Umbrella", root);
    s.Lit("Canopy", 0x1F4A3F);
    s.Lit("Wood", 0x6B4423);
    s.Lit("Metal", 0xB8B8B0);
    // Closed and furled, held by its crook, the tip toward the ground.
    vec3 hand = GRIP;
    s.Put(umbrella, "Wood", Rod(hand + vec3(0, -0.03f, 0), hand + vec3(0, 0.06f, 0), 0.012f, 10));
    Path2 crook;
    for (int i = 0; i <= 8; ++i) {
        float a = PI * float(i) / 8;
        crook.push_back({0.035f - 0.035f * std::cos(a), -0.03f - 0.035f * std::sin(a)});
    }
    for (size_t i = 0; i + 1 < crook.size(); ++i)
        s.Put(umbrella, "Wood",
              Rod(hand + vec3(0, crook[i].y, crook[i].x), hand + vec3(0, crook[i + 1].y, crook[i + 1].x), 0.011f, 8));
    // The furled canopy: a slim turned shape down the shaft, then the ferrule.
    Path2 furl = {{0.006f, 0.0f}, {0.030f, 0.10f}, {0.034f, 0.30f}, {0.024f, 0.52f}, {0.006f, 0.62f}};
    s.Put(umbrella, "Canopy", Transformed(Lathe(furl, 12), glm::translate(mat4(1), hand + vec3(0, 0.06f, 0))));
    s.Put(umbrella, "Metal", Rod(hand + vec3(0, 0.68f, 0), hand + vec3(0, 0.76f, 0), 0.004f, 6));
    return s;
}

} // namespace

std::vector<Stage> BuildProps() { return {BuildTeaCup(), BuildPhone(), BuildBook(), BuildUmbrella()}; }

} // namespace setforge
