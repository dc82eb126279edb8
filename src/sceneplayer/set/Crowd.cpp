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
        // Without a spacing (or with a size or spacing that is no number) no drawn point would ever
        // be too close, and extras would be added without end: such a crowd stays empty.
        if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(size)) break;
        // Points drawn in the square; each extra already placed closer than the spacing to a drawn
        // point counts one near miss, and the layout ends at the tenth. A point with none is placed.
        float half = std::sqrt(std::max(size * spacing, 0.f));
        for (int near = 0; near < RANDOM_NEAR_MISSES;) {
            Vec3 p{Random::Range(-half, half), 0, Random::Range(-half, half)};
            int close = 0;
            for (const Vec3& q : out) close += glm::length(p - q) < spacing;
            if (close > 0) near += close;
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
