/*
 * Keeps one list of enabled lights for the whole program, edited by OnEnable and OnDisable and
 * read by All. It holds raw pointers, so the destructor also unlists.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace gfx {
namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

// myListed is not copied: the copy joins the list through its own OnEnable.
Light::Light(const Light& o)
    : Component(o), myType(o.myType), myColor(o.myColor), myIntensity(o.myIntensity), myRange(o.myRange) {}

Light::~Light() { OnDisable(); }

void Light::OnEnable() {
    if (myListed) return;
    Registry().push_back(this);
    myListed = true;
}

void Light::OnDisable() {
    if (!myListed) return;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    myListed = false;
}

std::vector<Ref<Light>> Light::All() {
    std::vector<Ref<Light>> out;
    for (Light* l : Registry())
        if (l->IsActiveAndEnabled()) out.push_back(l->Self<Light>());
    return out;
}

} // namespace gfx
