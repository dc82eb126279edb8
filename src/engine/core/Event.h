#pragma once
// Multicast events. Listeners may be added or removed while the event fires: a listener removed
// during a dispatch is not called after its removal, one added is first called by the next dispatch.
// Copying an event (as cloning does) gives an empty one: run-time listeners are never copied.
//
// Signal<A...> adds bound listeners: a component and one of its methods, held through a Ref. Those
// are carried by a clone and follow it to the copied component, like listeners wired in a template.

#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// Removes its listener when destroyed. Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> unsubscribe) : myUnsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& o) noexcept : myUnsubscribe(std::move(o.myUnsubscribe)) { o.myUnsubscribe = {}; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            myUnsubscribe = std::move(o.myUnsubscribe);
            o.myUnsubscribe = {};
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (myUnsubscribe) std::exchange(myUnsubscribe, {})();
    }
    /// Keeps the listener for good.
    void Release() { myUnsubscribe = {}; }

private:
    std::function<void()> myUnsubscribe;
};

template <typename... A>
class Event {
public:
    using Listener = std::function<void(A...)>;

    Event() = default;
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds a listener; the id removes it.
    int Add(Listener fn) {
        auto& s = State();
        int id = s.nextId++;
        s.slots.push_back(std::make_shared<Slot>(Slot{id, std::move(fn), true}));
        return id;
    }
    void Remove(int id) {
        if (!myState) return;
        auto& slots = myState->slots;
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i]->id == id) {
                slots[i]->live = false;
                slots.erase(slots.begin() + long(i));
                return;
            }
    }
    /// Adds a listener that is removed when the subscription goes.
    [[nodiscard]] Subscription Subscribe(Listener fn) {
        int id = Add(std::move(fn));
        std::weak_ptr<StateT> weak = myState;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                auto& slots = s->slots;
                for (size_t i = 0; i < slots.size(); ++i)
                    if (slots[i]->id == id) {
                        slots[i]->live = false;
                        slots.erase(slots.begin() + long(i));
                        return;
                    }
            }
        });
    }
    void Clear() {
        if (!myState) return;
        for (auto& s : myState->slots) s->live = false;
        myState->slots.clear();
    }
    size_t ListenerCount() const { return myState ? myState->slots.size() : 0; }
    bool HasListeners() const { return ListenerCount() > 0; }

    void Invoke(A... args) const {
        if (!myState || myState->slots.empty()) return;
        auto keep = myState; // the event may be destroyed by a listener
        std::vector<std::shared_ptr<Slot>> snapshot = keep->slots;
        for (auto& slot : snapshot)
            if (slot->live) slot->fn(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

private:
    struct Slot {
        int id;
        Listener fn;
        bool live;
    };
    struct StateT {
        std::vector<std::shared_ptr<Slot>> slots;
        int nextId = 1;
    };
    StateT& State() {
        if (!myState) myState = std::make_shared<StateT>();
        return *myState;
    }
    std::shared_ptr<StateT> myState;
};

template <typename... A>
class Signal : public Event<A...> {
public:
    Signal() = default;
    /// Copies carry the bound listeners (remapped by a clone), not the run-time ones.
    Signal(const Signal& other) : Event<A...>(), myBound(other.myBound) {}
    Signal& operator=(const Signal& other) {
        myBound = other.myBound;
        return *this;
    }

    /// Calls target->method(args...) at each dispatch while the target lives.
    template <typename T>
    void Bind(const Ref<T>& target, void (T::*method)(A...)) {
        myBound.push_back(
            {Ref<Component>(target), [method](Component& c, A... args) { (static_cast<T&>(c).*method)(args...); }});
    }
    /// A bound listener with fixed arguments, like a wired button that passes a constant.
    template <typename T, typename... B>
    void BindWith(const Ref<T>& target, void (T::*method)(B...), std::decay_t<B>... fixed) {
        myBound.push_back({Ref<Component>(target),
                           [method, fixed...](Component& c, A...) { (static_cast<T&>(c).*method)(fixed...); }});
    }
    void ClearBound() { myBound.clear(); }
    size_t BoundCount() const { return myBound.size(); }

    void Invoke(A... args) const {
        auto bound = myBound;
        for (auto& b : bound)
            if (Component* c = b.target.Get()) b.call(*c, args...);
        Event<A...>::Invoke(args...);
    }
    void operator()(A... args) const { Invoke(args...); }

private:
    struct Bound {
        Ref<Component> target;
        std::function<void(Component&, A...)> call;
    };
    std::vector<Bound> myBound;
};
