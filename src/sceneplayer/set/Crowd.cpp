#include "sceneplayer/set/Crowd.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <cmath>

std::vector<Vec3> Crowd::Places(eLayout layout, float size, float spacing) {
    std::vector<Vec3> out;
    switch (layout) {
    case eLayout::GRID: {
        float side = std::sqrt(std::max(size, 0.f));
        for (int i = 0; float(i) < side; ++i)
            for (int j = 0; j == 0 || float(j) < side; ++j) out.push_back({float(i) * spacing, 0, float(j) * spacing});
        break;
    }
    case eLayout::LINE:
        for (int k = 0; float(k) < size; ++k) out.push_back({float(k) * spacing, 0, 0});
        break;
    case eLayout::RANDOM: {
        // Points drawn in the square until ten in a row land too close to an extra already placed.
        float half = std::sqrt(std::max(size * spacing, 0.f));
        for (int misses = 0; misses < 10;) {
            Vec3 p{Random::Range(-half, half), 0, Random::Range(-half, half)};
            bool close = false;
            for (const Vec3& q : out) close = close || glm::length(p - q) < spacing;
            if (close) ++misses;
            else out.push_back(p);
        }
        break;
    }
    }
    return out;
}

void Crowd::Layout() {
    for (auto& extra : myCrowd)
        if (extra) Object::Destroy(extra, DestroyMode::Immediate);
    myCrowd.clear();
    for (const Vec3& p : Places(myLayout, myCrowdSize, myMinSpacing)) {
        Ref<Object> extra = Templates::Instantiate(CROWD_ACTOR, ObjectRef());
        if (!extra) break;
        extra->SetLocalPosition(p);
        myCrowd.push_back(extra);
    }
}

void Crowd::Update() {
    if (test != old) {
        old = test;
        Layout();
    }
    Ref<gfx::Camera> camera = gfx::Camera::Main();
    if (!camera) return;
    Vec3 c = camera->GetObject().Position(), f = camera->GetObject().Forward();
    for (auto& extra : myCrowd) {
        if (!extra) continue;
        Vec3 to = extra->Position() - c;
        extra->SetActive(glm::length(to) >= myCameraZone && glm::dot(to, f) > 0);
    }
}

void Crowd::Describe(Type<Crowd>& type) {
    type.Streamed("test", &Crowd::test)
        .Streamed("old", &Crowd::old)
        .Streamed("myLayout", &Crowd::myLayout)
        .Streamed("myCrowdSize", &Crowd::myCrowdSize)
        .Streamed("myMinSpacing", &Crowd::myMinSpacing)
        .Streamed("myCameraZone", &Crowd::myCameraZone);
}
