#pragma once
// What a player could see on the screen now: each text and control that is shown, not clipped away
// and not under something that takes the pointer first (a dialog, an opaque screen). A control
// stands for the texts inside it.

#include "engine/core/Math.h"

#include <string>
#include <vector>

struct ScreenElement {
    std::string name;    // its object's
    std::string text;    // as shown, without markup; a control's texts joined by a blank
    Rect rect;           // pixels from the top left: x, y, width, height
    std::string control; // button, toggle, slider, input or dropdown; empty for plain text and for a
                         // control that takes no input now
};

/// Topmost canvas first, in tree order within a canvas.
std::vector<ScreenElement> VisibleElements();
