#pragma once
// A test walker: moves an object named "Vellory" along the world's right axis with a small bob.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

class MoveVellory : public Component {
public:
    float speed = 1;
    float walk_freq = 10;
    float walk_height = 0.01f;

    void Start() override;
    void Update() override;

    static void Describe(Type<MoveVellory>& type);

private:
    Vec3 myStart{0};
    float myWalkTime = 0;
};
