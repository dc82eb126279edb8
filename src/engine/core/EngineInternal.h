#pragma once
// Shared between the core's own sources: the pass lists and queues behind Engine and Object.
// Not for use outside engine/core.

#include "engine/core/Object.h"

#include <map>
#include <vector>

namespace engine_internal {

/// Components of one pass, bucketed by execution order. Removal leaves a hole that the next run sweeps.
class PassList {
public:
    explicit PassList(int Component::* slot) : mySlot(slot) {}
    void Add(Component* c, int order);
    void Remove(Component* c, int order);
    /// Calls fn for each member in order; members added meanwhile wait for the next run.
    void Run(void (*fn)(Component*));
    size_t Count() const { return myCount; }

private:
    int Component::* mySlot;
    std::map<int, std::vector<Component*>> myBuckets;
    size_t myCount = 0;
    bool myHoles = false;
};

PassList& Updaters();
PassList& LateUpdaters();

/// Components enabled since the last Start pass.
std::vector<Ref<Component>>& StartQueue();

/// Destroyed objects and components whose memory is freed at the end of the frame.
void Bury(Object* o);
void Bury(Component* c);
void FreeGraveyard();
std::vector<Ref<Object>>& DestroyQueue();
std::vector<Ref<Component>>& ComponentDestroyQueue();

void StopRoutinesOf(Component& c);
void CancelInvokesOf(Component& c);
void RunRoutines(int phase); // 0: task phase, 1: end of frame
void RunInvokes();
void RunTasks();

/// Runs a guarded hook: an exception is logged with the component's text form.
template <typename F>
void Guarded(Component& c, const char* hook, F&& fn);
void LogHookFailure(Component& c, const char* hook, std::exception_ptr e);

template <typename F>
void Guarded(Component& c, const char* hook, F&& fn) {
    try {
        fn();
    } catch (...) {
        LogHookFailure(c, hook, std::current_exception());
    }
}

} // namespace engine_internal
