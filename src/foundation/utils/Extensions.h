#pragma once
// Small generic helpers over lists and hierarchies. Shuffles in place draw from the engine's one
// random source, so a seeded run shuffles the same way every time.

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <chrono>
#include <memory>
#include <random>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace ui {
class RectTransform;
class ScrollRect;
} // namespace ui

class Extensions {
public:
    // ---- interface rectangles: edge offsets from the anchors ----
    static void SetLeft(ui::RectTransform& rect, float left);
    static void SetRight(ui::RectTransform& rect, float right);
    static void SetTop(ui::RectTransform& rect, float top);
    static void SetBottom(ui::RectTransform& rect, float bottom);
    /// After a layout pass: where the content must sit for the child to lie at the viewport's origin.
    static Vec2 GetSnapToPositionForChild(ui::ScrollRect& scroll, ui::RectTransform& child);
    /// Moves the content so that its child number `index` sits at the viewport's origin; nothing
    /// when there is no such child.
    static void SnapToIndex(ui::ScrollRect& scroll, int index);

    /// Fisher-Yates with the engine's random source.
    template <typename T>
    static void ShuffleInPlace(std::vector<T>& list) {
        int count = int(list.size());
        for (int i = 0; i < count; ++i) {
            int j = Random::RangeExclusive(i, count);
            std::swap(list[size_t(i)], list[size_t(j)]);
        }
    }

    /// A shuffled copy, ordered by a random key per element; the source stays as it is. The keys come
    /// from the engine's one random source, so a seeded run shuffles the same way again.
    template <typename T>
    static std::vector<T> ShuffleNew(const std::vector<T>& list) {
        std::vector<std::pair<uint64_t, size_t>> keys;
        keys.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(Random::Next64(), i);
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(list.size());
        for (auto& [key, index] : keys) out.push_back(list[index]);
        return out;
    }

    /// A deep copy of a shared value; none for none.
    template <typename T>
    static std::shared_ptr<T> Clone(const std::shared_ptr<T>& source) {
        static_assert(std::is_copy_constructible_v<T>, "The type must be serializable.");
        return source ? std::make_shared<T>(*source) : nullptr;
    }

    /// The element type of a list: what its indexer answers, without reference or const.
    template <typename List>
    using ElementOf = std::remove_cvref_t<decltype(std::declval<List&>()[0])>;
    template <typename List>
    static std::type_index ElementType(const List&) {
        return typeid(ElementOf<List>);
    }

    /// Every T on the component's object and, depth first, on all its descendants, inactive included.
    template <typename T>
    static std::vector<Ref<T>> GetAllComponentsInChildren(const Component& component) {
        return component.GetObject().GetComponentsInChildren<T>(true);
    }

    /// True for an object of a template, which no loaded scene holds.
    static bool GetIsTemplate(const Object& object) {
        const Scene* scene = object.GetScene();
        return !scene || scene == &SceneManager::TemplateScene() || scene->Roots().empty();
    }
};
