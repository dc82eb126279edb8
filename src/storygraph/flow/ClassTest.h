#pragma once
// Whether a component is of a class, answered once per concrete class. A story step asks this of every
// component of every node it passes, and a cast across the class tree costs more than the step itself.

#include "engine/core/Object.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace Flow {

template <typename T>
T* ClassTest(Component* c) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*c);
    for (auto& [t, is] : known)
        if (t == type) return is ? static_cast<T*>(c) : nullptr;
    auto* cast = dynamic_cast<T*>(c);
    known.emplace_back(type, cast != nullptr);
    return cast;
}

} // namespace Flow
