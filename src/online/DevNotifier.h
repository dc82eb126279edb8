#pragma once
// A developer component that logs when its object is created, enabled or disabled.

#include "engine/core/Object.h"

namespace Dev {

class Notifier : public Component {
public:
    bool myLogAwake = false;
    bool myLogEnable = false;
    bool myLogDisable = false;

    void Awake() override { Note(myLogAwake, "Awake"); }
    void OnEnable() override { Note(myLogEnable, "OnEnable"); }
    void OnDisable() override { Note(myLogDisable, "OnDisable"); }

private:
    void Note(bool on, const char* handler);
};

} // namespace Dev
