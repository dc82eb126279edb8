#pragma once
// Fills an area of a set with extras laid out in a grid, a line or at random, and shows only those in
// front of the main camera and outside its zone. Flipping `test` asks for a new layout.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <vector>

class Crowd : public Component {
public:
    enum class eLayout : int32_t { GRID = 0, LINE = 1, RANDOM = 2 };
    static constexpr const char* CROWD_ACTOR = "CrowdActor";
    /// The near misses that end a RANDOM layout.
    static constexpr int RANDOM_NEAR_MISSES = 10;

    bool test = false;
    bool old = false;
    eLayout myLayout = eLayout::GRID;
    float myCrowdSize = 10;
    float myMinSpacing = 4;
    float myCameraZone = 3;
    std::vector<Ref<Object>> myCrowd;

    void Update() override;
    /// Destroys the extras and places new ones by the layout.
    void Layout();
    /// The places of a layout around the origin (RANDOM draws from the engine's random source; a
    /// spacing of 0 or less places nothing there).
    static std::vector<Vec3> Places(eLayout layout, float size, float spacing);

    static void Describe(Type<Crowd>& type);
};
