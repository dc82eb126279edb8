#pragma once
// Worker jobs: work that runs on a pool of threads and hands its result back to the main thread,
// where the awaiting task resumes in the task phase. Jobs must not touch objects or components.

#include "engine/core/Task.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Jobs {
public:
    /// Runs fn on a worker; the task completes on the main thread with its result or failure.
    template <typename F>
    static auto Run(F fn) -> Task<decltype(fn())> {
        using R = decltype(fn());
        auto state = std::make_shared<JobState<R>>();
        Submit(
            [state, fn = std::move(fn)]() mutable {
                try {
                    if constexpr (std::is_void_v<R>) fn();
                    else state->value.emplace(fn());
                } catch (...) {
                    state->error = std::current_exception();
                }
            },
            state);
        co_await Awaiter{state};
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<R>) co_return std::move(*state->value);
    }
    /// Runs fn(i) for i in [0, count) across the workers and waits here (the caller helps).
    static void ParallelFor(int count, const std::function<void(int)>& fn);
    static int WorkerCount();
    /// Stops the workers (at exit).
    static void Shutdown();

private:
    struct StateBase {
        std::coroutine_handle<> waiter;
        bool done = false;
        std::exception_ptr error;
    };
    template <typename R>
    struct JobState : StateBase {
        std::optional<R> value;
    };
    template <typename R>
        requires std::is_void_v<R>
    struct JobState<R> : StateBase {};

    struct Awaiter {
        std::shared_ptr<StateBase> state;
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> h) const;
        void await_resume() const noexcept {}
    };
    static void Submit(std::function<void()> work, std::shared_ptr<StateBase> state);
};
