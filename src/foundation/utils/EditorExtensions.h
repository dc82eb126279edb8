#pragma once
// Hooks through which running code hands labelled values to an authoring overlay. The game draws no
// such overlay, so the hooks return at once and the overlay's state is never read or written here.

#include <map>
#include <string>
#include <string_view>

class EditorExtensions {
public:
    /// Records a labelled value for the overlay; the story graph calls it on every step.
    template <typename T>
    static void SetDebugValue(std::string_view label, const T& value) {
        (void)label;
        (void)value;
    }
    static void ClearDebugValue(std::string_view label) { (void)label; }

    /// The overlay's own state: whether its guide is shown and the values it lists.
    static inline bool myDisplayGuide = false;
    static inline std::map<std::string, std::string, std::less<>> myDebugVals;
};
