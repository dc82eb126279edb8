#include "customization/preview/PreviewBackdrop.h"

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "menus/Theme.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float ARCH_WIDTH = 1.5f, ARCH_HEIGHT = ARCH_WIDTH * 1024 / 640;
constexpr float WALL_WIDTH = 9, WALL_HEIGHT = 6, FLOOR_DEPTH = 14;
constexpr float PANEL_WIDTH = 0.5f, SEAM_WIDTH = 0.03f;

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

/// Brightness of the glow that the arch's light casts on the wall, 1 at its heart.
float Glow(float x, float y) {
    float dx = x / 1.9f, dy = (y - 1.3f) / 2.1f;
    return std::exp(-(dx * dx + dy * dy));
}

void Place(const Ref<Object>& parent, const char* name, std::shared_ptr<gfx::Mesh> mesh,
           const std::shared_ptr<gfx::Material>& material, Vec3 at) {
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    Ref<Object> o = Object::Create(name, parent);
    o->AddComponent<gfx::MeshRenderer>(std::move(mesh), material);
    // Beneath a screen's canvas, yet drawn by the preview camera with the character.
    o->SetLayer(layers::UNLIT);
    o->SetLocalPosition(at);
}

/// Two-sided quads: the set is seen whichever way the rig is turned.
void Quad(gfx::Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb, Color cc, Color cd) {
    uint32_t base = uint32_t(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
    mesh.uv0.insert(mesh.uv0.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.colors.insert(mesh.colors.end(), {ca, cb, cc, cd});
    mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 3, base, base + 3, base + 1, base, base + 3,
                                             base + 2, base, base + 1, base + 3});
}

} // namespace

namespace PreviewBackdrop {

Color WallColor(float x, float y) {
    using namespace theme;
    if (y < 0) return Mix(NIGHT, BAR, -y / 6); // the floor fades away from the wall
    Color panel = Mix(Mix(NIGHT, PINE, 0.6f), Mix(MOSS, EDGE, 0.55f), Glow(x, y));
    // The warm light reaches the panels beside the arch.
    panel = Mix(panel, Color::Hex(0x5E6B52), 0.35f * Glow(x, y) * Glow(x, y));
    return panel;
}

void Arch(const Ref<Object>& parent, Vec3 feet, float behind, float scale) {
    const float w = ARCH_WIDTH * scale, h = ARCH_HEIGHT * scale;
    auto mesh = std::make_shared<gfx::Mesh>("Backdrop");
    Quad(*mesh, {-w / 2, 0, 0}, {w / 2, 0, 0}, {-w / 2, h, 0}, {w / 2, h, 0}, Color::White(), Color::White(),
         Color::White(), Color::White());
    auto material = gfx::Material::Create("UnlitTransparent");
    if (auto picture = io::Resources::Load<gfx::Texture>("Customization/Backdrop")) {
        // Repeating, the quad's upper edge would blend in the arch's foot as a bright line.
        picture->SetWrap(gfx::WrapMode::Clamp);
        material->SetMainTexture(picture);
    }
    Place(parent, "Backdrop", std::move(mesh), material, feet + Vec3(0, 0, behind));
}

void Wall(const Ref<Object>& parent, Vec3 feet, float behind) {
    auto mesh = std::make_shared<gfx::Mesh>("Wall");
    // Panels with a seam between each pair; each panel in rows, so the glow rounds off smoothly.
    const int panels = int(WALL_WIDTH / PANEL_WIDTH), rows = 12;
    const Color seam = Color::Hex(0x07120F);
    for (int i = 0; i < panels; ++i) {
        float x0 = -WALL_WIDTH / 2 + float(i) * PANEL_WIDTH, x1 = x0 + PANEL_WIDTH - SEAM_WIDTH;
        for (int j = 0; j < rows; ++j) {
            float y0 = WALL_HEIGHT * float(j) / rows, y1 = WALL_HEIGHT * float(j + 1) / rows;
            Quad(*mesh, {x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, WallColor(x0, y0), WallColor(x1, y0),
                 WallColor(x0, y1), WallColor(x1, y1));
        }
        Color top = Mix(seam, WallColor(x1, WALL_HEIGHT), 0.3f), bottom = Mix(seam, WallColor(x1, 0), 0.3f);
        Quad(*mesh, {x1, 0, 0}, {x1 + SEAM_WIDTH, 0, 0}, {x1, WALL_HEIGHT, 0}, {x1 + SEAM_WIDTH, WALL_HEIGHT, 0},
             bottom, bottom, top, top);
    }
    // The floor, from the wall's foot towards the camera.
    for (int j = 0; j < 6; ++j) {
        float z0 = -FLOOR_DEPTH * float(j) / 6, z1 = -FLOOR_DEPTH * float(j + 1) / 6;
        Color near0 = WallColor(0, z0 * 0.5f - 0.01f), near1 = WallColor(0, z1 * 0.5f - 0.01f);
        Quad(*mesh, {-WALL_WIDTH / 2, 0, z0}, {WALL_WIDTH / 2, 0, z0}, {-WALL_WIDTH / 2, 0, z1},
             {WALL_WIDTH / 2, 0, z1}, near0, near0, near1, near1);
    }
    auto material = gfx::Material::Create("Unlit");
    Place(parent, "Wall", std::move(mesh), material, feet + Vec3(0, -0.005f, behind));
}

} // namespace PreviewBackdrop
