#pragma once
// The frame loop. One frame runs, in order: scene loads that were asked for, Input, due tasks and
// delayed calls and next-frame routines, Start of new components, Update, Animation, LookAt (and IK),
// LateUpdate, Layout, Draw, end-of-frame routines, Commit (preferences), deferred destruction.
// Modules add their passes as systems of a phase. An error in one hook or system is logged and the
// frame goes on.

#include "engine/core/Event.h"

#include <cstddef>
#include <functional>

enum class FramePhase { Input, Tasks, Update, Animation, LookAt, LateUpdate, Layout, Draw, EndOfFrame, Commit };

class Engine {
public:
    /// Adds a pass to a phase; lower order runs first. The id removes it.
    static int AddSystem(FramePhase phase, std::function<void()> system, int order = 0);
    static void RemoveSystem(int id);

    /// Runs one frame, the clock moving by `realDelta` seconds.
    static void Frame(double realDelta);
    /// Whether the next frame should draw (a driver without a window draws only on demand).
    static void SetDrawEnabled(bool enabled);
    static bool DrawEnabled();

    /// Application state, sent to every active component's hooks. The engine starts focused, and the
    /// first SetFocused(true) is still delivered: that is the one focus gain that arrives at start.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static bool IsPaused();
    static bool IsFocused();
    /// Sends the quit hooks once; after it IsQuitting() is true.
    static void Quit();
    static bool IsQuitting();
    /// Asks the main loop to end after this frame.
    static void RequestQuit();
    static bool QuitRequested();
    /// Destroys every scene and object at once. After Quit.
    static void Shutdown();
    /// Starts the run over in this process as a new start would find it: every scene and object
    /// destroyed, tasks cancelled, not quitting, playing, focused and not paused, the clock at zero;
    /// then `Restarted` lets the layers above forget what they hold for the run. Installed systems and
    /// registered scenes stay. The game never does this; a program that runs many starts does.
    static void Restart();

    /// True in the running game; authoring tools would set it false.
    static bool IsPlaying();
    static void SetPlaying(bool playing);

    static Event<>& Quitting();
    static Event<>& Restarted();
    static Event<bool>& FocusChanged();
    static Event<bool>& PauseChanged();

    /// Components in the Update and LateUpdate passes now, for statistics.
    static size_t UpdaterCount();
    /// Milliseconds that the last frame spent outside the Draw phase, and in it.
    static double LastUpdateMs();
    static double LastDrawMs();
};
