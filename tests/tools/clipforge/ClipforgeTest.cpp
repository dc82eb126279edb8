// The acted clips as the game reads them: each is baked, written and read back as a .glb, then posed
// frame by frame on the rig's nodes.
#include "ClipFile.h"
#include "Repertoire.h"

#include "engine/animation/GltfModel.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

using namespace clipforge;

namespace {

// One clip after the full trip through the file format. The clip pointer is borrowed from the
// model held beside it and is null when the file came back without a clip.
struct Read {
    std::string name;
    anim::GltfModel model;
    const anim::Clip* clip = nullptr;
};

// Baking the whole repertoire is done once, on first use, and shared by the tests, which only read
// it. The list lives until the program ends, so references and pointers into it stay valid.
const std::vector<Read>& All() {
    static const std::vector<Read> all = [] {
        std::vector<Read> v;
        for (const auto& take : Repertoire()) {
            // Written to .glb bytes and read again in memory, so the tests judge what a reader
            // gets and not what the baker holds.
            Read r{take.Name(), anim::ReadGltf(anim::WriteGlb(ClipModel(take.Bake())))};
            v.push_back(std::move(r));
        }
        // Done after the list is complete, when no entry moves within it any more.
        for (auto& r : v) r.clip = r.model.clips.empty() ? nullptr : r.model.clips[0].get();
        return v;
    }();
    return all;
}

/// World matrices of the model's nodes with the clip sampled at t.
std::map<std::string, Mat4> PoseAt(const Read& r, float t) {
    // Nodes without a track for this clip keep their rest position and rotation, which are passed
    // as the fallback. Scale is not applied at all, in keeping with the test that no track may key
    // it.
    const auto& nodes = r.model.nodes;
    std::vector<Mat4> world(nodes.size());
    std::vector<bool> done(nodes.size(), false);
    std::map<std::string, Mat4> out;
    // A child may be listed before its parent, so a node waits until its parent is done. Each pass
    // settles at least one more level: a chain of three listed in reverse takes three passes, so
    // as many passes as nodes is enough.
    for (size_t pass = 0; pass < nodes.size(); ++pass)
        for (size_t i = 0; i < nodes.size(); ++i) {
            const auto& n = nodes[i];
            if (done[i] || (n.parent >= 0 && !done[size_t(n.parent)])) continue;
            Vec3 p = r.clip->SampleTranslation(n.name, t, n.position);
            Quat q = r.clip->SampleRotation(n.name, t, n.rotation);
            Mat4 local = glm::translate(Mat4(1), p) * glm::mat4_cast(q);
            world[i] = n.parent >= 0 ? world[size_t(n.parent)] * local : local;
            done[i] = true;
            out[n.name] = world[i];
        }
    return out;
}

// The fourth column of a world matrix is the joint's position. An unknown bone name throws instead
// of giving a wrong place.
Vec3 At(const std::map<std::string, Mat4>& pose, const std::string& bone) { return Vec3(pose.at(bone)[3]); }

// Projects p onto the line through a and b and clamps to the ends. With a at height 0, b at 1 and
// p at 2 straight above, k is 2, clamped to 1, and the distance is 1. The two ends must differ, as
// their squared distance is the divisor.
float FromSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float k = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * k);
}

} // namespace

// Tracks find their targets by name, so a misspelt bone or shape would go unnoticed in play. Each
// name is checked against the rig and, where available, a forged head.
TEST(Clipforge, ClipsKeyOnlyTheRigAndTheFaceShapesByName) {
    std::set<std::string> bones;
    for (auto& b : forge::Rig::Adult().Bones()) bones.insert(b.name);
    // The forged head's shapes, when the forge's output is at hand.
    std::set<std::string> headShapes;
    // Without the variable or the file the set stays empty, and the shapes are then compared only
    // with the forge's own list.
    if (const char* data = std::getenv("HV_DATA")) {
        auto head = std::filesystem::path(data) / "characters" / "Head_F_EyeShape01.glb";
        if (std::filesystem::exists(head))
            for (auto& m : anim::LoadGltf(head.string()).meshes)
                for (auto& s : m->blendShapes) headShapes.insert(s.name);
    }
    ASSERT_FALSE(All().empty());
    for (const auto& r : All()) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.clip, nullptr);
        EXPECT_EQ(r.clip->Name(), r.name);
        int weights = 0;
        for (const auto& t : r.clip->Tracks()) {
            if (t.property == anim::Property::Weights) {
                ++weights;
                EXPECT_EQ(t.bone, "Head");
                // The whole list is compared, in order, because weights belong to shapes by
                // position.
                EXPECT_EQ(t.shapes, FaceShapes()) << "the face travels by shape name";
                for (auto& s : t.shapes)
                    if (!headShapes.empty()) EXPECT_TRUE(headShapes.count(s)) << s << " is no shape of the head";
                continue;
            }
            EXPECT_TRUE(bones.count(t.bone)) << t.bone << " is no bone of the rig";
            EXPECT_NE(t.property, anim::Property::Scale);
            EXPECT_EQ(t.times.front(), 0);
            // Only the first interval is measured, and a track with a single key has none to
            // measure.
            EXPECT_NEAR(t.times[1] - t.times[0], 1 / Take::FPS, 1e-5) << "keys at 30 frames a second";
        }
        // Exactly one: a missing track would leave the face still, and a second would compete for
        // the same shapes.
        EXPECT_EQ(weights, 1) << "the expression is in the clip";
        EXPECT_GE(r.clip->Length(), 1.0f);
    }
}

// Looping clips have to end as they begin, and the model poses have to come to rest before their
// end.
TEST(Clipforge, IdlesJoinAndPosesHold) {
    bool standingIdle = false;
    for (const auto& r : All()) {
        SCOPED_TRACE(r.name);
        // Stays false if no clip has this name, so the last check covers both that the idle exists
        // and that it loops.
        if (r.name == "StandingIdle01") standingIdle = r.clip->IsLooping();
        float end = r.clip->Length();
        if (r.clip->IsLooping())
            for (const auto& t : r.clip->Tracks()) {
                // Values lie flat, w numbers for each key. With w = 4 and 31 keys, values 0 to 3
                // are compared with 120 to 123.
                size_t w = size_t(t.width), n = t.KeyCount();
                for (size_t k = 0; k < w; ++k)
                    EXPECT_NEAR(t.values[k], t.values[(n - 1) * w + k], 1e-5) << t.bone << " jumps at the loop";
            }
        if (r.name.find("ModelPose") != std::string::npos) {
            // Held for over a second: the arms and head stay within a few degrees.
            auto a = PoseAt(r, end - 1.1f), b = PoseAt(r, end);
            // Joint positions are compared, not angles, so a hand turning on its own wrist is not
            // noticed here.
            for (const char* bone : {"ORG-Hand.L", "ORG-Hand.R", "ORG-Head"})
                EXPECT_LT(glm::distance(At(a, bone), At(b, bone)), 0.015f) << bone;
            EXPECT_FALSE(r.clip->IsLooping());
        }
    }
    EXPECT_TRUE(standingIdle);
}

// Samples each clip frame by frame and keeps only the worst foot and the closest hand, so a clip
// reports once for each and not for each frame.
TEST(Clipforge, FeetStayPlantedAndHandsClearTheTorso) {
    const auto& rig = forge::Rig::Adult();
    for (const auto& r : All()) {
        SCOPED_TRACE(r.name);
        float worstFoot = 0, closestHand = 1;
        bool walk = r.name.find("Walk") != std::string::npos;
        std::string where;
        // The small addition keeps the last frame, which the rounding of repeated steps could
        // otherwise push just past the length.
        for (float t = 0; t <= r.clip->Length() + 1e-4f; t += 1 / Take::FPS) {
            auto pose = PoseAt(r, t);
            if (walk) {
                // Walking: a foot is always on the floor and none sinks below it.
                float lowest = 1;
                // For each foot the lower of heel and toe counts, then the lower of the two feet.
                // With the left at 0.05 and the right at 0.001 the frame gives 0.001: one foot may
                // swing as long as the other stands.
                for (const char* s : {".L", ".R"}) {
                    float y = 1;
                    for (const char* f : {"EXT-Heel", "ORG-ToeBase"}) {
                        std::string bone = std::string(f) + s;
                        // Height is measured from the bone's place in the resting rig, because a
                        // heel or toe joint does not itself lie at zero.
                        float h = At(pose, bone).y - rig.Head(bone).y;
                        EXPECT_GT(h, -0.004f) << bone << " sinks at " << t;
                        y = std::min(y, h);
                    }
                    lowest = std::min(lowest, y);
                }
                worstFoot = std::max(worstFoot, lowest);
            }
            // The torso's lower end is set slightly below the Spine joint along the bone's own
            // axis. The 0 in the vector's last place lets the matrix turn that offset without
            // adding the bone's position, so it leans with the body.
            for (const char* s : {".L", ".R"}) {
                for (const char* f : {"ORG-Foot", "EXT-Heel", "ORG-ToeBase"}) {
                    std::string bone = std::string(f) + s;
                    // Standing clips are held to more than height: distance in any direction
                    // counts, so a sideways slide fails too.
                    if (!walk) worstFoot = std::max(worstFoot, glm::distance(At(pose, bone), rig.Head(bone)));
                }
                // The torso: a capsule along the spine from the waist to the base of the neck.
                Vec3 a = At(pose, "Spine") + Vec3(pose.at("Spine") * Vec4(0, -.03f, 0, 0)), b = At(pose, "Neck");
                for (const char* h : {"ORG-Hand", "Middle1", "Middle3", "Thumb3", "Index3", "Little3"}) {
                    float d = FromSegment(At(pose, std::string(h) + s), a, b);
                    if (d < closestHand) closestHand = d, where = std::string(h) + s + " at " + std::to_string(t);
                }
                // The middle of the forearm is tested as well, since elbow and wrist can both be
                // clear while the arm between them crosses the body.
                Vec3 elbow = At(pose, std::string("ORG-ForeArm") + s), wrist = At(pose, std::string("ORG-Hand") + s);
                float d = FromSegment((elbow + wrist) * .5f, a, b);
                if (d < closestHand) closestHand = d, where = std::string("forearm") + s + " at " + std::to_string(t);
            }
        }
        EXPECT_LT(worstFoot, 0.003f) << "feet slide or lift";
        // The limit acts as the capsule's radius around the spine, and the message names the joint
        // and time of the closest approach.
        EXPECT_GT(closestHand, 0.11f) << where << " reaches into the body";
    }
}

// Bakes from two separate repertoires and compares the bytes. All() would not do, since it bakes
// once and would be compared with itself.
TEST(Clipforge, BakingIsDeterministic) {
    auto a = Repertoire(), b = Repertoire();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(anim::WriteGlb(ClipModel(a[i].Bake())), anim::WriteGlb(ClipModel(b[i].Bake()))) << a[i].Name();
}

TEST(Clipforge, PairsShareALengthAndTheLeaderCarriesTheMarker) {
    // Points into the shared list, which outlives the test.
    std::map<std::string, const Read*> byName;
    for (const auto& r : All()) byName[r.name] = &r;
    int pairs = 0;
    for (const auto& r : All()) {
        // Pairs are found through their A clip: the name starts with "Paired" and ends in A, and
        // swapping that last letter for B gives the partner.
        if (r.name.rfind("Paired", 0) != 0 || r.name.back() != 'A') continue;
        SCOPED_TRACE(r.name);
        auto b = byName.find(r.name.substr(0, r.name.size() - 1) + "B");
        ASSERT_NE(b, byName.end()) << "a paired clip needs its partner's";
        ++pairs;
        EXPECT_FLOAT_EQ(r.clip->Length(), b->second->clip->Length());
        // The marker says where the partner stands, so only the leader carries it. Two would leave
        // it open which one counts.
        EXPECT_NE(r.clip->FindTrack("EXT-Distance", anim::Property::Translation), nullptr);
        EXPECT_EQ(b->second->clip->FindTrack("EXT-Distance", anim::Property::Translation), nullptr);
        // The partner stands on the ground, facing the leader, at arm's length or closer.
        for (float t : {0.0f, r.clip->Length() * .5f, r.clip->Length()}) {
            Mat4 m = PoseAt(r, t).at("EXT-Distance");
            EXPECT_NEAR(m[3].y, 0, 1e-3);
            EXPECT_GT(m[3].z, .3f);
            EXPECT_LT(m[3].z, 1.0f);
            // The marker's forward axis has to point against the leader's +Z. Below -.99 allows a
            // turn of about eight degrees off straight.
            EXPECT_LT(glm::dot(Vec3(m[2]), Vec3(0, 0, 1)), -.99f) << "B faces A";
        }
    }
    // Counts the pairs so that a renamed clip cannot slip out of the checks above. Adding a pair
    // means raising this number.
    EXPECT_EQ(pairs, 3);
}
