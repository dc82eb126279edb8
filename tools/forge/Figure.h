#pragma once
// The body and everything worn on it, lofted through one set of section tables: the body's torso,
// legs, arms, hands and feet, and garments as offsets of those same surfaces. Because a garment
// re-uses the body's parameters (angle around, height, distance along a limb) it also receives the
// body's skin tags, so clothes bend exactly as the skin below them does.

#include "Loft.h"

namespace forge {

/// What a build varies: the blend-shape axes are evaluated as separate builds and differenced.
struct Look {
    float masculine = 0; // 0 feminine, 1 masculine body
    float volume = 0;    // -1 thin (BodyVolume-) .. +1 heavy (BodyVolume+)
    float neckMale = 0;  // 1: the masculine neck (Neck_Male)
    float tuck = 0;      // the top of a shoe's shaft that trousers tuck into (0: none)
    int shape = 0;       // 0: the first body of its gender; 1: the slender one, which every garment still covers
};

/// Body UV atlas regions (u0, v0, u1, v1). Mesh-hide textures are painted in these.
struct UvRect {
    float u0, v0, u1, v1;
};
constexpr UvRect UV_TORSO{0.0f, 0.0f, 0.5f, 0.5f};
constexpr UvRect UV_LEG[2]{{0.5f, 0.0f, 0.75f, 0.5f}, {0.75f, 0.0f, 1.0f, 0.5f}};
constexpr UvRect UV_ARM[2]{{0.0f, 0.5f, 0.25f, 0.75f}, {0.25f, 0.5f, 0.5f, 0.75f}};
constexpr UvRect UV_HAND[2]{{0.5f, 0.5f, 0.75f, 0.75f}, {0.75f, 0.5f, 1.0f, 0.75f}};
constexpr UvRect UV_FOOT[2]{{0.0f, 0.75f, 0.25f, 1.0f}, {0.25f, 0.75f, 0.5f, 1.0f}};

/// One garment as a table row: which surface it follows and how far off it stands.
enum class Cut {
    Tee,
    LongSleeve,
    Shirt,
    Jacket,
    Tank,
    Hoodie,
    Jeans,
    Trousers,
    Shorts,
    Skirt,
    Dress,
    Suit,
    Sneaker,
    HighTop,
    Boot,
    Heel,
    Flat
};

struct GarmentRow {
    const char* name;
    const char* slot; // top, bottom, onepiece, shoes
    Cut cut;
    float hem;       // top: hem height (m); bottom: trouser hem height; shoes: collar height
    float top;       // top: neckline height at the front; bottom: waist height
    float sleeve;    // arm parameter where a sleeve ends (0 shoulder, 1 elbow, 2 wrist)
    float offset;    // metres off the skin
    float loose;     // 0 follows the waist, 1 hangs straight from the chest / hips; shoes: heel height
    float lower = 0; // one pieces and skirts: the skirt's or trousers' hem
    float waist = 0; // one pieces: where the skirt or trousers start
    float flare = 0; // skirts: how far the hem stands out (m per m of drop)
};

class Figure {
public:
    explicit Figure(const Look& look);

    /// The body: torso, neck, legs, arms, hands and feet, one sub-mesh, body UVs.
    Piece Body() const;
    /// A garment of this body, with its UVs in its own texture (0..1 over the pattern).
    Piece Garment(const GarmentRow& row) const;
    /// Whether a body point given by its tag and angle is covered by `row` (for the hide texture).
    bool Covers(const GarmentRow& row, const Tag& tag, float angle) const;

    // Surfaces shared by body and garments.
    vec3 Torso(float angle, float y, float offset = 0, float loose = 0) const;
    vec3 LegPoint(int side, float angle, float y, float offset = 0, float minRadius = 0) const;
    vec3 ArmPoint(int side, float angle, float t, float offset = 0, float minRadius = 0) const;
    float ArmRadius(float t) const;

private:
    float Section(int column, float y) const;
    void AddTorso(Piece& p, float y0, float y1, int rows, float offset, float loose, const UvRect& uv) const;
    void AddLeg(Piece& p, int side, const std::vector<float>& ys, float offset, float minRadius,
                const UvRect& uv) const;
    void AddArm(Piece& p, int side, const std::vector<float>& ts, float offset, float minRadius,
                const UvRect& uv) const;
    void AddHand(Piece& p, int side) const;
    void AddFoot(Piece& p, int side, float offset, const UvRect& uv, bool shoe, float sole, float heel = 0) const;
    void AddShell(Piece& p, const GarmentRow& g) const;
    void AddTrousers(Piece& p, const GarmentRow& g, float hem, float top) const;
    void AddSkirt(Piece& p, const GarmentRow& g, float hem, float top) const;
    void AddShoes(Piece& p, const GarmentRow& g) const;

    Look myLook;
};

/// The garment shapes of the wardrobe, one row each.
const std::vector<GarmentRow>& GarmentRows();

} // namespace forge
