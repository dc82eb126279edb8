/*
 * Turns the tag that a generator left on each vertex (region, side, position along the limb) into
 * at most four bone weights. Bind asks SkinWeights for every vertex of a piece; SkinWeights picks
 * a rule by region, feeds shares into a Mixer, often through Joint, and the Mixer trims and
 * normalises them. The rules may therefore hand out shares that do not add up to one. Positions
 * are compared with the rig's bone heads, so vertices must stand in the rig's bind pose.
 */
#include "Skin.h"

#include "Rig.h"

#include <algorithm>
#include <map>

namespace forge {

namespace {

class Mixer {
public:
    void Add(const std::string& bone, float w) {
        // Negative and tiny shares are dropped here, so callers can pass a remainder without
        // clamping it. A bone added twice gets the sum.
        if (w > 1e-4f) myW[Rig::Adult().Index(bone)] += w;
    }
    Weights Done() const {
        std::vector<std::pair<int, float>> all(myW.begin(), myW.end());
        // Ties go to the lower bone index, which keeps the result the same from run to run.
        std::sort(all.begin(), all.end(),
                  [](auto& a, auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
        all.resize(std::min<size_t>(all.size(), 4));
        float sum = 0;
        // Shares of .5, .3, .1, .06 and .04 lose the last one, and the other four are divided by
        // .96.
        for (auto& e : all) sum += e.second;
        Weights w;
        w.weight = {0, 0, 0, 0};
        for (size_t i = 0; i < all.size(); ++i) {
            w.bone[i] = uint16_t(all[i].first);
            w.weight[i] = all[i].second / sum;
        }
        // Exactly one: the last weight takes the rounding.
        float rest = 1;
        for (size_t i = 1; i < all.size(); ++i) rest -= w.weight[i];
        // The largest weight stands at index 0 and absorbs the rounding error.
        w.weight[0] = rest;
        return w;
    }

private:
    std::map<int, float> myW;
};

/// Splits weight between `lo` below and `hi` above a joint at `at`, blended over +-`soft`.
void Joint(Mixer& m, float w, float t, float at, float soft, const std::string& lo, const std::string& hi) {
    float k = Smooth(at - soft, at + soft, t);
    m.Add(lo, w * (1 - k));
    m.Add(hi, w * k);
}

} // namespace

Weights SkinWeights(const Vertex& v) {
    const Rig& rig = Rig::Adult();
    Mixer m;
    const Tag& g = v.tag;
    std::string S = g.side < 0 ? ".L" : ".R";
    vec3 p = v.p;
    switch (g.region) {
    case Region::Torso: {
        float y = g.t, ax = std::abs(p.x);
        float shoulder = Smooth(.1f, .16f, ax) * Smooth(1.3f, 1.41f, y);
        float leg = Smooth(.98f, .86f, y) * Smooth(.02f, .09f, ax) * .6f;
        float breast =
            Gauss(glm::length(vec2(p.x, p.y) - vec2(float(g.side) * .062f, 1.30f)), .06f) * Smooth(0, .05f, p.z) * .7f;
        // The spine gets what shoulder, leg and breast leave. Its height bands change over where
        // one bone holds nearly everything: at 1.42 both sides give all to Chest, as one blend
        // ends at 1.29 and the next starts at 1.445.
        float core = 1 - shoulder - leg - breast;
        if (core > 0) {
            if (y < 1.16f) Joint(m, core, y, 1.04f, .08f, "ORG-Hips", "Spine");
            else if (y < 1.42f) Joint(m, core, y, 1.22f, .07f, "Spine", "Chest");
            else if (y < 1.54f) Joint(m, core, y, 1.48f, .035f, "Chest", "Neck");
            else Joint(m, core, y, 1.59f, .03f, "Neck", "ORG-Head");
        }
        Joint(m, shoulder, ax, .19f, .03f, "Shoulder" + S, "ORG-Arm" + S);
        m.Add("ORG-UpLeg" + S, leg);
        m.Add("EXT_Breast" + S, breast);
        break;
    }
    case Region::Leg: {
        float y = g.t;
        vec3 knee = rig.Head("ORG-Leg" + S);
        if (y > .86f) Joint(m, 1, y, .95f, .06f, "ORG-UpLeg" + S, "ORG-Hips");
        else if (y > .2f) Joint(m, 1, y, knee.y, .045f, "ORG-Leg" + S, "ORG-UpLeg" + S);
        else Joint(m, 1, y, .08f, .03f, "ORG-Foot" + S, "ORG-Leg" + S);
        break;
    }
    case Region::Foot: Joint(m, 1, g.t, .105f, .03f, "ORG-Foot" + S, "ORG-ToeBase" + S); break;
    case Region::Arm: {
        float t = g.t;
        if (t < .35f) Joint(m, 1, t, -.08f, .14f, "Shoulder" + S, "ORG-Arm" + S);
        else if (t < 1.4f) Joint(m, 1, t, 1.0f, .09f, "ORG-Arm" + S, "ORG-ForeArm" + S);
        else {
            // Past t = 2.04 twist is .6 and hand is 1, so the forearm's share of -.6 is dropped by
            // Add, and Done scales the others to .375 and .625.
            float twist = Smooth(1.35f, 1.85f, t) * .6f, hand = Smooth(1.92f, 2.04f, t);
            m.Add("ORG-ForeArm" + S, 1 - twist - hand);
            m.Add("ORG-ForeArmTwist02" + S, twist);
            m.Add("ORG-Hand" + S, hand);
        }
        break;
    }
    case Region::Hand: Joint(m, 1, g.t, .05f, .08f, "ORG-ForeArmTwist02" + S, "ORG-Hand" + S); break;
    case Region::Finger: {
        static const char* names[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
        // g.finger must be 0 to 4, thumb first.
        std::string f = names[g.finger];
        float t = g.t;
        if (t < 0) Joint(m, 1, t, -.5f, .4f, "ORG-Hand" + S, f + "1" + S);
        else if (t < 1) Joint(m, 1, t, .05f, .1f, "ORG-Hand" + S, f + "1" + S);
        else if (t < 2) Joint(m, 1, t, 1.0f, .12f, f + "1" + S, f + "2" + S);
        else Joint(m, 1, t, 2.0f, .12f, f + "2" + S, f + "3" + S);
        break;
    }
    case Region::Head: {
        // Feature bones take a soft share so that the face sliders move flesh, not just bones.
        float y = p.y, head = 1;
        auto near = [&](const std::string& bone, float r, float k) {
            float w = k * Gauss(glm::length(p - rig.Head(bone)), r) * Smooth(.0f, .04f, p.z);
            m.Add(bone, w);
            head -= w;
        };
        near("EXT-Nose", .011f, .9f);
        near("EXT-Mouth_Top", .012f, .6f);
        near("EXT-Cheek" + std::string(p.x < 0 ? ".L" : ".R"), .02f, .5f);
        float jaw = Smooth(rig.Head("EXT-Mouth_Top").y - .004f, rig.Head("EXT-Mouth_Bottom").y - .012f, y) *
                    Smooth(-.01f, .03f, p.z) * Smooth(.07f, .04f, std::abs(p.x)) * .9f;
        // The lower lip, lower teeth and tongue move as one with the jaw; the upper ones stay put.
        constexpr float LOWER_LIP = .85f;
        if (g.lip > 0) jaw *= 1 - g.lip;
        else if (g.lip < 0) jaw = Mix(jaw, std::max(jaw, LOWER_LIP), -g.lip);
        // This share is carved out of the jaw's, so taking `jaw` from `head` once accounts for
        // both bones.
        float lip = Gauss(glm::length(p - rig.Head("EXT-Mouth_Bottom")), .011f) * .7f * jaw;
        m.Add("EXT-Mouth_Bottom", lip);
        m.Add("Jaw", jaw - lip);
        head -= jaw;
        float neck = Smooth(1.585f, 1.54f, y);
        // Overlapping features can take more than the whole, so the remainder is held at zero and
        // Done rescales the rest.
        m.Add("Neck", std::max(head, 0.0f) * neck);
        m.Add("ORG-Head", std::max(head, 0.0f) * (1 - neck));
        break;
    }
    case Region::Jaw: m.Add("Jaw", 1); break;
    case Region::Eye: m.Add("Eye" + S, 1); break;
    case Region::Rigid:
    case Region::Hair: m.Add("ORG-Head", 1); break;
    }
    return m.Done();
}

void Bind(Piece& p) {
    // Skin runs parallel to p.v, so binding again must start from empty.
    p.skin.clear();
    for (auto& v : p.v) p.skin.push_back(SkinWeights(v));
}

} // namespace forge
