/*
 * Runs the physics components inside a real engine loop and compares positions with values worked
 * out by hand. Tests build objects, attach colliders, bodies, cloth or a joint, step frames of a
 * thirtieth of a second and then read the result. Moving bodies are given loose tolerances because
 * they are simulated in steps, while pins and closest points are checked tightly. Cloth results
 * are read both as particles in the world and as the mesh handed back, which lies in the object's
 * or the bind pose's space.
 */
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

#include <gtest/gtest.h>

using namespace phys;

namespace {

// Starts each test on an empty scene and shuts the engine down after it, so bodies and colliders
// of one test cannot touch those of the next.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        Engine::Frame(1.0 / 30);
    }
    void TearDown() override { Engine::Shutdown(); }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_LT(glm::distance(a, b), eps) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                        << ", " << b.z << ")";
}

/// A flat grid of n by n vertices, `size` wide, in the xz plane.
gfx::MeshPtr Grid(int n, float size) {
    auto m = std::make_shared<gfx::Mesh>("Grid");
    // x runs fastest, so vertex z * n + x is found directly and the first n vertices are the row
    // at z = -size / 2, which the cloth tests pin. Grid(2, 2) has its corners at -1 and 1. A size
    // of n = 1 would divide by zero.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            m->positions.push_back({x * size / (n - 1) - size / 2, 0, z * size / (n - 1) - size / 2});
    // Two triangles fill a cell: for n = 2 they are 0, 2, 1 and 1, 2, 3.
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            uint32_t i = uint32_t(z * n + x);
            m->indices.insert(m->indices.end(),
                              {i, i + uint32_t(n), i + 1, i + 1, i + uint32_t(n), i + uint32_t(n) + 1});
        }
    m->EnsureSubMesh();
    return m;
}

} // namespace

TEST_F(PhysicsTest, ClosestPointOnEachColliderShape) {
    auto o = Object::Create("Capsule");
    o->SetPosition({1, 0, 0});
    auto capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3); // caps' centres at y = -1 and 1
    auto s = Object::Create("Sphere");
    s->SetLocalScale(Vec3(2));
    auto sphere = s->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f); // 1 in the world
    auto b = Object::Create("Box");
    b->SetRotation(math::AngleAxis(90, {0, 1, 0}));
    auto box = b->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 4}); // 4 along the world's x after the turn
    auto m = Object::Create("Quad");
    auto mesh = m->AddComponent<MeshCollider>();
    auto quad = Grid(2, 2);
    mesh->SetMesh(quad);

    struct Case {
        const char* what;
        const Collider* collider;
        Vec3 point, expected;
    };
    // For the capsule's side, the nearest axis point to (3, 0.5, 0) is (1, 0.5, 0), and the radius
    // of 0.5 leads to x = 1.5. A point inside comes back unchanged. The turned box reaches 2 along
    // x and 1 along y, so (5, 3, 0) is clamped to (2, 1, 0).
    for (Case c : {
             Case{"capsule side", capsule.Get(), {3, 0.5f, 0}, {1.5f, 0.5f, 0}},
             Case{"capsule cap", capsule.Get(), {1, 5, 0}, {1, 1.5f, 0}},
             Case{"capsule inside", capsule.Get(), {1.2f, -1, 0}, {1.2f, -1, 0}},
             Case{"scaled sphere", sphere.Get(), {0, 0, -4}, {0, 0, -1}},
             Case{"turned box", box.Get(), {5, 3, 0}, {2, 1, 0}},
             Case{"mesh face", mesh.Get(), {0.3f, 2, -0.4f}, {0.3f, 0, -0.4f}},
             Case{"mesh corner", mesh.Get(), {3, -1, 3}, {1, 0, 1}},
         }) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.collider->ClosestPoint(c.point), c.expected);
    }
    // A capsule's radius follows the widest scale across it.
    o->SetLocalScale({2, 1, 1});
    // The scale of 2 across the axis turns the radius of 0.5 into 1, and the capsule stands at x =
    // 1, so its side is at x = 2.
    ExpectNear(capsule->ClosestPoint({5, 0, 0}), {2, 0, 0});
}

TEST_F(PhysicsTest, RigidBodyTakesAVelocityChangeFallsAndLands) {
    auto floor = Object::Create("Floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

    auto ball = Object::Create("Ball");
    ball->SetPosition({0, 2, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto body = ball->AddComponent<Rigidbody>();
    body->SetMass(5);
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange); // whatever the mass
    // Read before a frame has run, so the change of velocity must show at once and not after the
    // next step.
    EXPECT_NEAR(body->Velocity().x, 1, 1e-5);
    Frames(15);
    EXPECT_NEAR(ball->Position().x, 0.5f, 0.05) << "half a metre in half a second";
    EXPECT_LT(ball->Position().y, 1) << "falling";
    Frames(60);
    // The floor is centred at -0.5 and 1 high, so its top is at 0 and the ball's centre rests one
    // radius above it.
    EXPECT_NEAR(ball->Position().y, 0.25f, 0.05) << "resting on the floor";

    auto drone = Object::Create("Drone");
    drone->SetPosition({0, 5, 0});
    auto floating = drone->AddComponent<Rigidbody>();
    floating->SetUseGravity(false);
    floating->AddForce({0, 0, 10}, ForceMode::Impulse); // 10 N s on 1 kg
    Frames(15);
    // The impulse gives 10 m/s, which over 15 frames, or half a second, makes 5 m.
    EXPECT_NEAR(drone->Position().z, 5, 0.3);
    EXPECT_NEAR(drone->Position().y, 5, 1e-4);
}

TEST_F(PhysicsTest, ClothHangsBelowItsPinsAndStaysOutsideACapsule) {
    auto sheet = Object::Create("Sheet");
    sheet->SetPosition({0, 2, 0});
    auto cloth = sheet->AddComponent<Cloth>();
    const int n = 9;
    auto grid = Grid(n, 1);
    cloth->SetMesh(grid);
    std::vector<float> pins(grid->VertexCount(), 0.f);
    for (int x = 0; x < n; ++x) pins[size_t(x)] = 1.f; // the row at z = -0.5
    cloth->SetPinWeights(pins);
    // One weight per vertex is required. The refused call must also leave the earlier weights in
    // force, since the pinned row is still expected to hold below.
    EXPECT_THROW(cloth->SetPinWeights({1, 0}), ArgumentError);

    auto pole = Object::Create("Pole");
    pole->SetPosition({0, 1.6f, 0});
    auto capsule = pole->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0); // lying along x, under the sheet
    capsule->SetRadius(0.15f);
    // Longer than the sheet is wide, so the cloth cannot slip past the ends. The capsule's top is
    // at 1.6 + 0.15 = 1.75, under the sheet's starting height of 2.
    capsule->SetHeight(3);
    cloth->capsules.push_back(capsule);

    Frames(90);
    const auto& out = *cloth->SimulatedMesh();
    // Simulated positions are local to the sheet and go through its transform; the grid's own
    // positions just need the starting offset of 2 in y.
    for (int x = 0; x < n; ++x)
        ExpectNear(sheet->TransformPoint(out.positions[size_t(x)]), grid->positions[size_t(x)] + Vec3(0, 2, 0), 1e-4f);
    // Starts above any height the cloth can reach here, so the first vertex replaces it.
    float lowest = 10;
    Vec3 a, b;
    float r;
    capsule->WorldSegment(a, b, r);
    for (size_t i = 0; i < out.VertexCount(); ++i) {
        Vec3 p = sheet->TransformPoint(out.positions[i]);
        lowest = std::min(lowest, p.y);
        EXPECT_GE(glm::distance(p, ClosestOnSegment(a, b, p)), r - 1e-3f) << "vertex " << i;
    }
    EXPECT_LT(lowest, 1.5f) << "the free edge hangs below the pins";
    // Edges keep roughly their rest length.
    float edge = glm::distance(out.positions[size_t(n * n - 1)], out.positions[size_t(n * n - 2)]);
    EXPECT_NEAR(edge, 1.f / (n - 1), 0.02f);

    // Moving the cloth's object carries the pinned row along.
    sheet->SetPosition({0, 3, 0});
    Frames(2);
    ExpectNear(cloth->ParticlePosition(0), grid->positions[0] + Vec3(0, 3, 0), 1e-4f);
}

TEST_F(PhysicsTest, ComponentsAreMadeByTheirRegisteredNames) {
    // Has to come first, as the lookups below find the types by name.
    phys::RegisterTypes();
    auto o = Object::Create("Shell");
    auto made = Types::Find("CapsuleCollider")->AddTo(*o);
    ASSERT_TRUE(made.As<CapsuleCollider>());
    EXPECT_EQ(made->ToString(), "Shell (CapsuleCollider)");
    EXPECT_TRUE(Types::Find("CapsuleCollider")->IsA(*Types::Find("Collider")));
}

TEST_F(PhysicsTest, SkinnedClothPinsFollowTheirBones) {
    auto root = Object::Create("Body");
    auto bone = Object::Create("Chest", root);
    bone->SetLocalPosition({0, 1, 0});
    auto mesh = Grid(5, 0.4f);
    for (auto& p : mesh->positions) p += Vec3(0, 1, 0); // bind pose: the chest at y = 1
    mesh->boneWeights.resize(mesh->VertexCount());
    for (auto& bw : mesh->boneWeights) bw.weight[0] = 1;
    // Taken while the bone is still in its bind pose. Computed after the bone moves, it would
    // cancel that move and the pins would seem to stay put.
    mesh->bindPoses = {glm::inverse(bone->LocalToWorld())};
    auto cloth = root->AddComponent<Cloth>();
    cloth->SetMesh(mesh);
    cloth->SetBones({bone});
    std::vector<float> pins(mesh->VertexCount(), 0.f);
    pins[0] = 1;
    cloth->SetPinWeights(pins);
    Frames(2);
    ExpectNear(cloth->ParticlePosition(0), mesh->positions[0]);
    bone->SetLocalPosition({0, 1.5f, 0.2f});
    Frames(1);
    // The bone went from (0, 1, 0) to (0, 1.5, 0.2), and a pinned vertex with its full weight on
    // that bone moves by the same difference.
    ExpectNear(cloth->ParticlePosition(0), mesh->positions[0] + Vec3(0, 0.5f, 0.2f));
    // The copy is in bind space: skinned again by the same bone it lands on the simulation.
    const auto& out = *cloth->SimulatedMesh();
    ExpectNear(out.positions[0], mesh->positions[0]);
    // Vertex 24 is the corner opposite the pinned vertex 0, so it moves freely. Sending it through
    // the bone again checks that the simulation's result was correctly taken back to bind space.
    ExpectNear(Vec3(bone->LocalToWorld() * mesh->bindPoses[0] * Vec4(out.positions[24], 1)),
               cloth->ParticlePosition(24));
    EXPECT_LT(cloth->ParticlePosition(24).y, mesh->positions[24].y) << "free corners fall";
}

TEST_F(PhysicsTest, SpringJointSwingsABodyAfterItsAnchorAndSettles) {
    auto parent = Object::Create("Head");
    parent->SetPosition({0, 2, 0});
    auto bone = Object::Create("Jiggle", parent);
    bone->SetLocalPosition({0, -0.2f, 0});
    auto body = bone->AddComponent<Rigidbody>();
    body->SetMass(0.1f);
    // With gravity on, the body would settle below its anchor and miss the final position check.
    body->SetUseGravity(false);
    auto joint = bone->AddComponent<SpringJoint>();
    joint->spring = 20;
    joint->damper = 0.5f;
    // The parent covers 1 m in ten frames, too quickly for the spring to keep up; a bone that
    // followed rigidly would be at x = 1 exactly.
    for (int i = 1; i <= 10; ++i) {
        parent->SetPosition({0.1f * i, 2, 0});
        Frames(1);
    }
    EXPECT_GT(std::fabs(bone->Position().x - 1), 0.05f) << "the body swings after its anchor, not with it";
    Frames(90);
    // The rest position is the parent's final place plus the bone's starting offset: (1, 2 - 0.2,
    // 0).
    ExpectNear(bone->Position(), {1, 1.8f, 0}, 0.02f);
}
