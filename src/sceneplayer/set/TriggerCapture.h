#pragma once
// A developer camera that saves a transparent screenshot of one layer, numbered, into the developer's
// screenshot folder (ScreenShots::Path, in the writable profile).

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <string>

class TriggerCapture : public Component {
public:
    bool UseSimple = false;
    std::string layer = "Player";
    int width = 1080;
    int height = 1920;

    /// Answers the file written, or "" when nothing was.
    std::string TakeShot();

    static void Describe(Type<TriggerCapture>& type);
};
