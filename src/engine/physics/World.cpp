/*
 * Runs rigid body physics on a single Bullet world held in a function-local static. Colliders
 * enter it as collision objects of their own or lend their shape to a Rigidbody, which owns its
 * Bullet body from AddBody to RemoveBody. FramePass cuts frame time into fixed steps; Step feeds
 * object poses and forces into Bullet, advances it, and writes the poses of moving bodies back to
 * their objects. Changing mass, shape or the kinematic flag replaces the body, with linear
 * velocity carried across in Rigidbody::myVelocity.
 */
#include "engine/physics/World.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>

namespace phys {

namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
// Quat takes w first, while btQuaternion takes it last.
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Scale is left out of the pose because MakeShape multiplies it into the shape.
btTransform PoseOf(const Object& o) { return btTransform(ToBt(o.Rotation()), ToBt(o.Position())); }

/// A shape with whatever it needs kept alive beside it.
struct Shape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner; // under a compound that moves the centre
    // The triangle mesh shape reads its vertices from here without owning them, so this has to
    // live as long as the shape.
    std::unique_ptr<btTriangleMesh> triangles;
};

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Shape MakeShape(const Collider* c, const Object& o) {
    Shape s;
    Vec3 scale = o.LossyScale();
    std::unique_ptr<btCollisionShape> base;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        base = std::make_unique<btSphereShape>(sphere->Radius() * MaxAbs(scale));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
        int axis = capsule->Direction();
        float along = std::fabs(scale[axis]);
        // The radius follows the larger of the two cross axes, and Bullet's capsule height
        // excludes the caps. With axis 1, scale (1, 2, 3), radius 0.5 and height 2, r is 0.5 * 3 =
        // 1.5 and h is 4 - 3 = 1. A capsule shorter than its own caps gets h = 0.
        float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
        float r = capsule->Radius() * across;
        float h = std::max(capsule->Height() * along - 2 * r, 0.f);
        if (axis == 0) base = std::make_unique<btCapsuleShapeX>(r, h);
        else if (axis == 2) base = std::make_unique<btCapsuleShapeZ>(r, h);
        else base = std::make_unique<btCapsuleShape>(r, h);
    } else if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
        // Bullet wants half extents, and abs keeps them positive under a mirrored scale.
        base = std::make_unique<btBoxShape>(ToBt(glm::abs(box->Size() * scale) * 0.5f));
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(c); mesh && mesh->Mesh() && mesh->Mesh()->VertexCount()) {
        s.triangles = std::make_unique<btTriangleMesh>(true, false);
        const auto& m = *mesh->Mesh();
        for (size_t sub = 0; sub < std::max<size_t>(m.subMeshes.size(), 1); ++sub) {
            auto idx = m.subMeshes.empty() ? m.indices : m.SubMeshIndices(sub);
            if (!m.subMeshes.empty() && m.subMeshes[sub].topology != gfx::Topology::Triangles) continue;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                // A triangle with an index past the last vertex is dropped, which keeps the reads
                // of positions below in range.
                if (idx[i] >= m.VertexCount() || idx[i + 1] >= m.VertexCount() || idx[i + 2] >= m.VertexCount())
                    continue;
                s.triangles->addTriangle(ToBt(m.positions[idx[i]] * scale), ToBt(m.positions[idx[i + 1]] * scale),
                                         ToBt(m.positions[idx[i + 2]] * scale));
            }
        }
        if (s.triangles->getNumTriangles() > 0)
            base = std::make_unique<btBvhTriangleMeshShape>(s.triangles.get(), true);
    }
    // Reached without a collider, with a type not handled above, or with a mesh that gave no
    // usable triangle. A body still needs some shape for its inertia.
    if (!base) base = std::make_unique<btSphereShape>(0.01f); // a point mass
    Vec3 center = c ? c->Center() * scale : Vec3(0);
    if (glm::length(center) > 0 && !s.triangles) {
        auto compound = std::make_unique<btCompoundShape>();
        // The compound keeps only a pointer to its child, so the child moves into s.inner to stay
        // alive. Moving the unique_ptr does not change the address stored here.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(center)), base.get());
        s.inner = std::move(base);
        s.shape = std::move(compound);
    } else {
        s.shape = std::move(base);
    }
    return s;
}

// The object points at the shape. Members are destroyed in reverse order, so the object goes
// first.
struct StaticEntry {
    Ref<Collider> collider;
    Shape shape;
    std::unique_ptr<btCollisionObject> object;
};

struct Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four members above, so they have to be declared, and thus
    // constructed, before it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unordered_map<const Collider*, StaticEntry> statics;
    // Raw pointers: AddBody enters a Rigidbody here together with its myBody and RemoveBody takes
    // both away, so Step can use myBody without a null check.
    std::vector<Rigidbody*> bodies;
    std::vector<Ref<SpringJoint>> joints;
    Bullet() { world.setGravity(btVector3(0, -9.81f, 0)); }
};

Bullet& B() {
    static Bullet b;
    return b;
}

} // namespace

// Declaration order matters: the btRigidBody points at the motion state and the shape, and is
// destroyed before them.
struct Rigidbody::Body {
    Shape shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
};

void World::AddStatic(Collider& c) {
    if (c.GetComponent<Rigidbody>()) return ColliderChanged(c);
    // Dropping an old entry first lets a repeated call refresh shape, pose and trigger flag, since
    // emplace would keep the entry already in the map.
    RemoveStatic(c);
    StaticEntry e;
    e.collider = c.Self<Collider>();
    e.shape = MakeShape(&c, c.GetObject());
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.shape.get());
    e.object->setWorldTransform(PoseOf(c.GetObject()));
    if (c.IsTrigger())
        e.object->setCollisionFlags(e.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    B().world.addCollisionObject(e.object.get());
    // The world holds the object's address, which stays the same when the entry moves into the map
    // because the object is on the heap.
    B().statics.emplace(&c, std::move(e));
}

void World::RemoveStatic(Collider& c) {
    auto it = B().statics.find(&c);
    if (it != B().statics.end()) {
        // The world must let go of the object before erase destroys it.
        B().world.removeCollisionObject(it->second.object.get());
        B().statics.erase(it);
    }
    ColliderChanged(c);
}

void World::ColliderChanged(Collider& c) {
    if (!c.HasObject()) return;
    // A Rigidbody without a live body needs nothing here, as AddBody reads the colliders when it
    // builds one.
    if (auto rb = c.GetComponent<Rigidbody>(); rb && rb->myBody) rb->Rebuild();
}

void World::AddBody(Rigidbody& rb) {
    RemoveBody(rb);
    Object& o = rb.GetObject();
    // The body takes over the shape of an enabled collider beside it.
    Collider* collider = nullptr;
    // The first enabled collider gives the shape. Its static entry goes away, or the body would
    // collide with its own collider standing in the same place.
    for (auto& c : o.GetComponents<Collider>())
        if (c->IsEnabled()) {
            collider = c.Get();
            auto it = B().statics.find(collider);
            if (it != B().statics.end()) {
                B().world.removeCollisionObject(it->second.object.get());
                B().statics.erase(it);
            }
            break;
        }
    auto body = std::make_unique<Rigidbody::Body>();
    body->shape = MakeShape(collider, o);
    // Bullet's BVH triangle mesh shape is meant for geometry that is not simulated, so a mesh
    // collider makes the body kinematic whatever myKinematic says.
    bool kinematic = rb.myKinematic || dynamic_cast<MeshCollider*>(collider);
    // Bullet treats zero mass as immovable, so a dynamic body is held to at least 1e-4.
    float mass = kinematic ? 0.f : std::max(rb.myMass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) body->shape.shape->calculateLocalInertia(mass, inertia);
    body->motion = std::make_unique<btDefaultMotionState>(PoseOf(o));
    btRigidBody::btRigidBodyConstructionInfo info(mass, body->motion.get(), body->shape.shape.get(), inertia);
    body->body = std::make_unique<btRigidBody>(info);
    auto* b = body->body.get();
    if (kinematic) {
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet from putting the body to sleep, so moves made through its object keep
        // counting.
        b->setActivationState(DISABLE_DEACTIVATION);
    }
    b->setDamping(rb.myDrag, 0.05f);
    b->setLinearVelocity(ToBt(rb.myVelocity));
    B().world.addRigidBody(b);
    // Has to follow addRigidBody, which gives a dynamic body the world's gravity.
    if (!rb.myUseGravity) b->setGravity(btVector3(0, 0, 0));
    rb.myBody = std::move(body);
    B().bodies.push_back(&rb);
}

void World::RemoveBody(Rigidbody& rb) {
    std::erase(B().bodies, &rb);
    if (!rb.myBody) return;
    // Saved before the body goes, so that Velocity() still answers and the next AddBody starts
    // from the same speed.
    rb.myVelocity = FromBt(rb.myBody->body->getLinearVelocity());
    B().world.removeRigidBody(rb.myBody->body.get());
    rb.myBody.reset();
}

void World::AddJoint(SpringJoint& joint) { B().joints.push_back(joint.Self<SpringJoint>()); }

void World::RemoveJoint(SpringJoint& joint) {
    // References that have become empty are swept out in the same pass.
    std::erase_if(B().joints, [&](const Ref<SpringJoint>& r) { return !r || r.Get() == &joint; });
}

// Expects a positive dt, because the anchor velocity is divided by it. Forces and poses go in
// before stepSimulation, and results are read after it.
void World::Step(float dt) {
    auto& b = B();
    for (auto& ref : b.joints) {
        SpringJoint* j = ref.Get();
        if (!j) continue;
        auto rb = j->GetComponent<Rigidbody>();
        Ref<Object> anchor = j->Anchor();
        if (!rb || !rb->myBody || !anchor) continue;
        Vec3 at = anchor->Position();
        // An anchor that moved 0.1 units during a dt of 0.02 has a velocity of 5 units per second.
        j->myAnchorVelocity = (at - j->myAnchorLast) / dt;
        j->myAnchorLast = at;
        rb->myBody->body->applyCentralForce(ToBt(j->Force(FromBt(rb->myBody->body->getLinearVelocity()))));
    }
    // Static objects follow their scene object, so moving one needs no new AddStatic.
    for (auto& [c, e] : b.statics)
        if (Collider* col = e.collider.Get()) e.object->setWorldTransform(PoseOf(col->GetObject()));
    for (Rigidbody* rb : b.bodies) {
        auto* body = rb->myBody->body.get();
        if (body->isStaticOrKinematicObject()) {
            btTransform pose = PoseOf(rb->GetObject());
            // Bullet reads a kinematic body's pose from its motion state at the start of a step
            // and derives its velocity from the change, so setting the body's transform alone
            // would not do.
            rb->myBody->motion->setWorldTransform(pose);
            body->setWorldTransform(pose);
        } else {
            // Bullet clears applied forces at the end of stepSimulation, so the pending force is
            // applied afresh in each fixed step of the frame.
            if (rb->myPendingForce != Vec3(0)) body->applyCentralForce(ToBt(rb->myPendingForce));
            // A sleeping body would ignore gravity and forces, so dynamic bodies are woken for
            // each step.
            body->activate();
        }
    }
    // Zero substeps makes Bullet advance by exactly dt in one go; FramePass has already cut the
    // time into fixed steps.
    b.world.stepSimulation(dt, 0);
    for (Rigidbody* rb : b.bodies) {
        auto* body = rb->myBody->body.get();
        if (body->isStaticOrKinematicObject()) continue;
        const btTransform& t = body->getWorldTransform();
        rb->GetObject().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    }
}

// ---------------------------------------------------------------- Physics and Rigidbody

namespace {
// Matches the gravity set in Bullet's constructor. SetUseGravity reads this copy while new bodies
// take the world's, so the two must change together.
Vec3 gGravity{0, -9.81f, 0};
float gAccumulator = 0;

void FramePass(float dt) {
    gAccumulator += dt;
    int steps = 0;
    while (gAccumulator >= Physics::FIXED_STEP && steps < Physics::MAX_STEPS) {
        World::Step(Physics::FIXED_STEP);
        gAccumulator -= Physics::FIXED_STEP;
        ++steps;
    }
    // At the cap the backlog is dropped, so one slow frame does not burden the following ones with
    // catching up.
    if (steps == Physics::MAX_STEPS) gAccumulator = 0;
    World::ClearForces();
}
} // namespace

Vec3 Physics::Gravity() { return gGravity; }

void Physics::SetGravity(Vec3 g) {
    gGravity = g;
    World::SetGravity(g);
}

void World::ClearForces() {
    for (Rigidbody* rb : B().bodies) rb->myPendingForce = Vec3(0);
}

void World::SetGravity(Vec3 g) {
    B().world.setGravity(ToBt(g));
    for (Rigidbody* rb : B().bodies)
        if (rb->UseGravity()) rb->myBody->body->setGravity(ToBt(g));
}

void Physics::Simulate(float seconds) { FramePass(seconds); }

void Physics::EnsureSystems() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::AddSystem(FramePhase::Update, [] { FramePass(Clock::DeltaTime()); }, 100);
    Engine::AddSystem(FramePhase::LateUpdate, [] { Cloth::SimulateAll(Clock::DeltaTime()); }, 100);
}

Rigidbody::Rigidbody() = default;
// Takes the live velocity of the source but not its Bullet body; the copy gets its own in
// OnEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o), myMass(o.myMass), myDrag(o.myDrag), myUseGravity(o.myUseGravity), myKinematic(o.myKinematic),
      myVelocity(o.Velocity()) {}
// The body list holds raw pointers, so a Rigidbody that dies with a live body has to leave it
// here.
Rigidbody::~Rigidbody() {
    if (myBody) World::RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    Physics::EnsureSystems();
    World::AddBody(*this);
}

void Rigidbody::OnDisable() {
    World::RemoveBody(*this);
    // Colliders beside it stand in the world on their own again.
    for (auto& c : GetObject().GetComponents<Collider>())
        if (c->IsActiveAndEnabled()) World::AddStatic(*c);
}

// Does nothing without a body, so setters called earlier just store values for AddBody to read.
void Rigidbody::Rebuild() {
    if (myBody) {
        Vec3 v = Velocity();
        World::RemoveBody(*this);
        myVelocity = v;
        World::AddBody(*this);
    }
}

void Rigidbody::SetMass(float kg) {
    myMass = std::max(kg, 1e-4f);
    Rebuild();
}
void Rigidbody::SetDrag(float drag) {
    myDrag = std::max(drag, 0.f);
    // Bullet's damping lies between 0 and 1, while myDrag keeps the larger value it was given.
    if (myBody) myBody->body->setDamping(std::min(myDrag, 1.f), 0.05f);
}
void Rigidbody::SetUseGravity(bool on) {
    myUseGravity = on;
    if (myBody) myBody->body->setGravity(on ? ToBt(gGravity) : btVector3(0, 0, 0));
}
void Rigidbody::SetKinematic(bool on) {
    myKinematic = on;
    Rebuild();
}

Vec3 Rigidbody::Velocity() const { return myBody ? FromBt(myBody->body->getLinearVelocity()) : myVelocity; }
void Rigidbody::SetVelocity(Vec3 v) {
    myVelocity = v;
    if (myBody) {
        myBody->body->setLinearVelocity(ToBt(v));
        // A sleeping body would not start moving from a new velocity alone.
        myBody->body->activate();
    }
}
Vec3 Rigidbody::AngularVelocity() const { return myBody ? FromBt(myBody->body->getAngularVelocity()) : Vec3(0); }

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    // The sum is infinite or NaN as soon as one component is, so a single test covers all three.
    if (!std::isfinite(f.x + f.y + f.z)) return;
    switch (mode) {
    case ForceMode::Force: myPendingForce += f; break;
    // Turned into a force: an acceleration of 3 on a mass of 2 adds 6.
    case ForceMode::Acceleration: myPendingForce += f * myMass; break;
    // Acts at once rather than waiting for Step: an impulse of 10 on a mass of 2 adds 5 to the
    // velocity.
    case ForceMode::Impulse: SetVelocity(Velocity() + f / myMass); break;
    case ForceMode::VelocityChange: SetVelocity(Velocity() + f); break;
    }
}

} // namespace phys
