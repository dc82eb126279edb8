/*
 * Keeps the straight-line position apart from the bob and adds the sine only when writing it out,
 * so the bob never builds up in the path.
 */
#include "sceneplayer/set/MoveVellory.h"

#include "engine/core/Clock.h"

#include <cmath>

void MoveVellory::Start() { myStart = GetObject().LocalPosition(); }

void MoveVellory::Update() {
    Object& o = GetObject();
    if (o.Name() == "Vellory") {
        myStart += Vec3(1, 0, 0) * speed * Clock::DeltaTime();
        o.SetLocalPosition(myStart + Vec3(0, std::sin(myWalkTime) * walk_height, 0));
    }
    // At the default walk_freq of 10, one bob takes about 0.63 seconds.
    myWalkTime += Clock::DeltaTime() * walk_freq;
}

void MoveVellory::Describe(Type<MoveVellory>& type) {
    type.Streamed("speed", &MoveVellory::speed)
        .Streamed("walk_freq", &MoveVellory::walk_freq)
        .Streamed("walk_height", &MoveVellory::walk_height);
}
