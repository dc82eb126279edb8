/*
 * Drives the frame: it calls components and registered systems in a fixed order, then destroys and
 * frees what was let go. Components wait in pass lists sorted by execution order, systems in one
 * list sorted by order and filtered by phase. Destruction has two stages, queues that are worked
 * off late in the frame and a graveyard that is emptied after them, so pointers stay valid while
 * passes run. Pause, focus and quit go first to components and then to event subscribers.
 */
#include "engine/core/Engine.h"

#include "engine/core/Clock.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace engine_internal {

// ---------------------------------------------------------------- pass lists

void PassList::Add(Component* c, int order) {
    auto& bucket = myBuckets[order];
    // The component stores its own index through the list's member pointer, so Remove need not
    // search the bucket. Each list uses its own slot field.
    c->*mySlot = int(bucket.size());
    bucket.push_back(c);
    ++myCount;
}

void PassList::Remove(Component* c, int order) {
    int& slot = c->*mySlot;
    // A negative slot means not listed, so removing twice does no harm.
    if (slot < 0) return;
    auto it = myBuckets.find(order);
    if (it != myBuckets.end() && size_t(slot) < it->second.size() && it->second[size_t(slot)] == c) {
        // Leaves a hole and does not erase, because Run may be walking this bucket and its indices
        // must hold.
        it->second[size_t(slot)] = nullptr;
        myHoles = true;
        --myCount;
    }
    slot = -1;
}

void PassList::Run(void (*fn)(Component*)) {
    for (auto& [order, bucket] : myBuckets) {
        // The size is fixed beforehand, so a component added to this bucket during the run waits
        // for the next one. Indexing also survives the vector growing.
        size_t n = bucket.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = bucket[i]) fn(c);
    }
    if (!myHoles) return;
    for (auto& [order, bucket] : myBuckets) {
        // Closes the holes and keeps the order: [A, null, C] becomes [A, C], and C's stored slot
        // goes from 2 to 1.
        size_t w = 0;
        for (size_t r = 0; r < bucket.size(); ++r)
            if (Component* c = bucket[r]) {
                c->*mySlot = int(w);
                bucket[w++] = c;
            }
        bucket.resize(w);
    }
    myHoles = false;
}

PassList& Updaters() {
    static PassList list(&Component::myUpdateSlot);
    return list;
}
PassList& LateUpdaters() {
    static PassList list(&Component::myLateSlot);
    return list;
}

std::vector<Ref<Component>>& StartQueue() {
    static std::vector<Ref<Component>> queue;
    return queue;
}

// ---------------------------------------------------------------- graveyard

namespace {
std::vector<Object*>& DeadObjects() {
    static std::vector<Object*> v;
    return v;
}
std::vector<Component*>& DeadComponents() {
    static std::vector<Component*> v;
    return v;
}
} // namespace

void Bury(Object* o) { DeadObjects().push_back(o); }
void Bury(Component* c) { DeadComponents().push_back(c); }

void FreeGraveyard() {
    // The lists are emptied first, so anything buried while this runs lands in a fresh list for a
    // later call.
    auto objects = std::move(DeadObjects());
    DeadObjects().clear();
    auto components = std::move(DeadComponents());
    DeadComponents().clear();
    // A component still pinned by a task outlives its object until the task has unwound.
    for (Object* o : objects) Object::ReleasePinned(*o, components);
    for (Component* c : components) {
        // A pinned component goes back to the graveyard and is tried again at the next call.
        if (c->Block()->pins > 0) DeadComponents().push_back(c);
        else delete c;
    }
    for (Object* o : objects) delete o;
}

std::vector<Ref<Object>>& DestroyQueue() {
    static std::vector<Ref<Object>> q;
    return q;
}
std::vector<Ref<Component>>& ComponentDestroyQueue() {
    static std::vector<Ref<Component>> q;
    return q;
}


void CallUpdate(Component* c) {
    Guarded(*c, "Update", [&] { c->Update(); });
    // Checked after the call, so a component with this flag set costs nothing in later frames.
    if (c->myNoUpdate) Updaters().Remove(c, c->ExecutionOrder());
}

void CallLateUpdate(Component* c) {
    Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
    if (c->myNoLateUpdate) LateUpdaters().Remove(c, c->ExecutionOrder());
}

void RunStarts() {
    // A component queued during some Start goes into the new queue and waits for the next
    // RunStarts.
    auto queue = std::move(StartQueue());
    StartQueue().clear();
    for (auto& ref : queue) {
        Component* c = ref.Get();
        // Entries that are gone, started or inactive are dropped here and not put back.
        if (!c || c->myStarted || !c->IsActiveAndEnabled()) {
            continue;
        }
        // Set before the call, so a second queue entry for the same component cannot start it
        // twice.
        c->myStarted = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
}

} // namespace engine_internal

using namespace engine_internal;

// ---------------------------------------------------------------- Engine

namespace {

struct SystemEntry {
    int id;
    int order;
    FramePhase phase;
    std::function<void()> fn;
};

struct EngineState {
    std::vector<SystemEntry> systems;
    int nextId = 1;
    bool drawEnabled = true;
    bool paused = false;
    bool focused = true;
    bool focusReported = false; // the first report is delivered although the engine starts focused
    bool quitting = false;
    bool quitRequested = false;
    bool playing = true;
    double lastUpdateMs = 0, lastDrawMs = 0;
    Event<> quittingEvent, restartedEvent;
    Event<bool> focusEvent, pauseEvent;
};

EngineState& S() {
    static EngineState s;
    return s;
}

void RunSystems(FramePhase phase) {
    // Because of the copy, a system removed during the pass still runs in it, and one added waits
    // for the next pass.
    auto systems = S().systems; // a system may add or remove systems
    for (auto& sys : systems) {
        if (sys.phase != phase) continue;
        // A system that throws a standard exception is logged, and the ones after it still run.
        try {
            sys.fn();
        } catch (const std::exception& e) {
            Log::Exception("engine system", e);
        }
    }
}

void RunDestroyQueues() {
    // Destroying may queue more, so this repeats until both queues are empty. The limit of 64
    // rounds stops an endless chain; what remains stays queued for the next call.
    for (int guard = 0; guard < 64; ++guard) {
        auto components = std::move(ComponentDestroyQueue());
        ComponentDestroyQueue().clear();
        auto objects = std::move(DestroyQueue());
        DestroyQueue().clear();
        if (components.empty() && objects.empty()) return;
        for (auto& c : components) Object::Destroy(c, DestroyMode::Immediate);
        for (auto& o : objects) Object::Destroy(o, DestroyMode::Immediate);
    }
}

template <typename Fn>
void Broadcast(Fn&& fn) {
    for (Scene* scene : SceneManager::LoadedScenes())
        for (auto& root : scene->RootObjects())
            if (root)
                root->Walk([&](Object& o) {
                    // Skips components on inactive objects. The enabled and destroyed tests come
                    // right before each hook, so a component switched off by an earlier hook is
                    // passed over.
                    if (!o.ActiveInHierarchy()) return;
                    auto components = o.Components();
                    for (Component* c : components)
                        if (c->IsEnabled() && !c->IsDestroyed()) Guarded(*c, "application hook", [&] { fn(*c); });
                });
}

} // namespace

int Engine::AddSystem(FramePhase phase, std::function<void()> system, int order) {
    auto& s = S();
    int id = s.nextId++;
    SystemEntry e{id, order, phase, std::move(system)};
    // Inserts after entries of equal order, so those run in the order they were added: a new 0
    // among 0, 0, 1000 becomes the third.
    auto it = std::upper_bound(s.systems.begin(), s.systems.end(), e,
                               [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
    s.systems.insert(it, std::move(e));
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(S().systems, [id](const SystemEntry& e) { return e.id == id; });
}

void Engine::Frame(double realDelta) {
    using ms = std::chrono::duration<double, std::milli>;
    auto t0 = std::chrono::steady_clock::now();
    // Comes first, so that everything below reads the times of this frame.
    Clock::BeginFrame(realDelta);
    SceneManager::ProcessPendingLoads();
    RunSystems(FramePhase::Input);
    RunTasks();
    RunInvokes();
    RunRoutines(0);
    RunSystems(FramePhase::Tasks);
    // Starts run just before the update pass, so a component queued by now is started ahead of
    // that pass.
    RunStarts();
    Updaters().Run(&CallUpdate);
    RunSystems(FramePhase::Update);
    RunSystems(FramePhase::Animation);
    RunSystems(FramePhase::LookAt);
    // Late updates follow the animation and look-at systems and so see their results.
    LateUpdaters().Run(&CallLateUpdate);
    RunSystems(FramePhase::LateUpdate);
    RunSystems(FramePhase::Layout);
    auto t1 = std::chrono::steady_clock::now();
    // With drawing off only this phase is skipped; the end-of-frame work and the freeing below
    // still run.
    if (S().drawEnabled) RunSystems(FramePhase::Draw);
    auto t2 = std::chrono::steady_clock::now();
    RunRoutines(1);
    RunSystems(FramePhase::EndOfFrame);
    RunSystems(FramePhase::Commit);
    // Goes before the graveyard, so what the queued destroys bury can be freed in the same frame.
    RunDestroyQueues();
    FreeGraveyard();
    auto t3 = std::chrono::steady_clock::now();
    S().lastDrawMs = ms(t2 - t1).count();
    // Everything but drawing: 4 ms before it and 1 ms after it count as 5, however long the draw
    // took.
    S().lastUpdateMs = ms(t1 - t0).count() + ms(t3 - t2).count();
}

void Engine::SetDrawEnabled(bool enabled) { S().drawEnabled = enabled; }
bool Engine::DrawEnabled() { return S().drawEnabled; }

void Engine::SetPaused(bool paused) {
    if (S().paused == paused) return;
    // Stored before anyone is told, so a hook that asks IsPaused gets the new state.
    S().paused = paused;
    Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
    S().pauseEvent.Invoke(paused);
}

void Engine::SetFocused(bool focused) {
    if (S().focused == focused && S().focusReported) return;
    S().focusReported = true;
    S().focused = focused;
    Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
    S().focusEvent.Invoke(focused);
}

bool Engine::IsPaused() { return S().paused; }
bool Engine::IsFocused() { return S().focused; }

void Engine::Quit() {
    if (S().quitting) return;
    // The hooks run while IsQuitting is still false; subscribers of Quitting already see it true.
    // Further calls do nothing until Restart clears the flag.
    Broadcast([](Component& c) { c.OnApplicationQuit(); });
    S().quitting = true;
    S().quittingEvent.Invoke();
}

bool Engine::IsQuitting() { return S().quitting; }
// Only raises a flag to be read through QuitRequested; it does not call Quit.
void Engine::RequestQuit() { S().quitRequested = true; }
bool Engine::QuitRequested() { return S().quitRequested; }

void Engine::Shutdown() {
    SceneManager::UnloadAll();
    RunDestroyQueues();
    FreeGraveyard();
    tasks::CancelAll();
    // Once the tasks are cancelled, components they had pinned can be freed, which the first call
    // had to put back.
    FreeGraveyard();
}

void Engine::Restart() {
    Shutdown();
    // Registered systems and event subscriptions are kept, so they carry on into the new run.
    auto& s = S();
    s.drawEnabled = true;
    s.paused = false;
    s.focused = true;
    s.focusReported = false;
    s.quitting = false;
    s.quitRequested = false;
    s.playing = true;
    // Reset before the event, so that its subscribers find time at 0.
    Clock::Reset();
    s.restartedEvent.Invoke();
}

bool Engine::IsPlaying() { return S().playing; }
void Engine::SetPlaying(bool playing) { S().playing = playing; }

Event<>& Engine::Quitting() { return S().quittingEvent; }
Event<>& Engine::Restarted() { return S().restartedEvent; }
Event<bool>& Engine::FocusChanged() { return S().focusEvent; }
Event<bool>& Engine::PauseChanged() { return S().pauseEvent; }

// A component in both lists counts twice.
size_t Engine::UpdaterCount() { return Updaters().Count() + LateUpdaters().Count(); }
double Engine::LastUpdateMs() { return S().lastUpdateMs; }
double Engine::LastDrawMs() { return S().lastDrawMs; }
