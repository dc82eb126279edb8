#pragma once
// Task<T>: an eager coroutine. Calling a Task function runs it at once up to its first real wait;
// awaiting a task that has finished does not yield; continuations run inline. A task that nobody
// awaits owns itself and logs its failure when it ends.
//
// A member coroutine of a component (or a coroutine whose first parameter is a component) belongs
// to that component: it goes on while the object is hidden, and once the component is destroyed it
// unwinds at its next wait by throwing TaskCancelled, so that scope guards release locks and flags.
//
// Coroutines take their parameters by value. All of this runs on the main thread; waits resume in
// the Engine's task phase.

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class Component;
template <typename T = void>
class Task;

namespace tasks {

/// Queues a coroutine to be resumed in the task phase once the real-time clock reaches `dueTime`.
void ScheduleAt(double dueTime, std::coroutine_handle<> h);
/// Queues a coroutine to be resumed in the next frame's task phase.
void ScheduleNextFrame(std::coroutine_handle<> h);
/// Queues a callback to be run in the task phase (the same frame when called before it).
void Post(std::function<void()> fn);
/// The same, callable from any thread (worker completions).
void PostFromAnyThread(std::function<void()> fn);
/// Work running off the main thread that will post its completion back (a job, a backend call):
/// counted, so that a runner whose clock moves only on command can let it finish before the next
/// frame, and a run is the same however fast the machine is.
void BackgroundStarted();
void BackgroundFinished();
int BackgroundInFlight();
/// The clock that Delay reads: real seconds since start, advanced once a frame.
double Now();
/// Logs the failure of a task that nobody awaited (TaskCancelled is silent).
void ReportDetachedFailure(std::exception_ptr error);
/// Number of coroutines currently waiting in the scheduler, for statistics and tests.
size_t PendingCount();
/// At shutdown: resumes every waiting coroutine so that its wait throws TaskCancelled and it unwinds.
void CancelAll();
/// True while CancelAll runs; waits then throw instead of returning.
bool Cancelling();
inline void ResumeCheck() {
    if (Cancelling()) throw TaskCancelled();
}

bool OwnerAlive(const std::shared_ptr<RefBlock>& owner);
const std::shared_ptr<RefBlock>& BlockOf(const Component& component);

template <typename First>
std::shared_ptr<RefBlock> OwnerOf(First& first) {
    using F = std::remove_cvref_t<First>;
    if constexpr (std::is_base_of_v<Component, F>) {
        return BlockOf(first);
    } else {
        return nullptr;
    }
}

/// Wraps every awaitable inside an owned task so that resuming checks that the owner lives.
template <typename Awaiter>
struct OwnerChecked {
    Awaiter inner;
    std::shared_ptr<RefBlock> owner;
    bool await_ready() { return inner.await_ready(); }
    template <typename P>
    auto await_suspend(std::coroutine_handle<P> h) {
        return inner.await_suspend(h);
    }
    decltype(auto) await_resume() {
        if (owner && !OwnerAlive(owner)) throw TaskCancelled();
        return inner.await_resume();
    }
};

template <typename A>
auto GetAwaiter(A&& a) {
    if constexpr (requires { std::forward<A>(a).operator co_await(); }) {
        return std::forward<A>(a).operator co_await();
    } else {
        return std::forward<A>(a);
    }
}

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::shared_ptr<RefBlock> owner;
    bool detached = false;
    bool awaited = false;

    PromiseBase() = default;
    template <typename First, typename... Rest>
    explicit PromiseBase(First& first, Rest&...) : owner(OwnerOf(first)) {
        if (owner) ++owner->pins;
    }
    ~PromiseBase() {
        if (owner) --owner->pins;
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.continuation) return p.continuation;
            if (p.detached) {
                std::exception_ptr error = p.error;
                h.destroy();
                if (error) ReportDetachedFailure(error);
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    template <typename A>
    auto await_transform(A&& a) {
        using Awaiter = decltype(GetAwaiter(std::forward<A>(a)));
        return OwnerChecked<Awaiter>{GetAwaiter(std::forward<A>(a)), owner};
    }
};

template <typename T>
struct Promise : PromiseBase {
    using PromiseBase::PromiseBase;
    std::optional<T> value;
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    using PromiseBase::PromiseBase;
    Task<void> get_return_object();
    void return_void() {}
};

} // namespace tasks

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = tasks::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : myHandle(h) {}
    Task(Task&& other) noexcept : myHandle(std::exchange(other.myHandle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            myHandle = std::exchange(other.myHandle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const { return bool(myHandle); }
    bool IsDone() const { return !myHandle || myHandle.done(); }
    bool IsFaulted() const { return myHandle && myHandle.done() && myHandle.promise().error; }
    /// Rethrows the task's failure, if any. Only for a finished task.
    void ThrowIfFailed() const {
        if (IsFaulted()) std::rethrow_exception(myHandle.promise().error);
    }
    /// The result of a finished task; throws its failure.
    decltype(auto) Result() const {
        if (!myHandle || !myHandle.done()) throw ArgumentError("Task::Result on a task that has not finished");
        myHandle.promise().awaited = true;
        if (myHandle.promise().error) std::rethrow_exception(myHandle.promise().error);
        if constexpr (!std::is_void_v<T>) return *myHandle.promise().value;
    }
    /// Lets the task run on by itself; its failure is logged.
    void Detach() { Release(); }

    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        void await_suspend(std::coroutine_handle<> continuation) noexcept { h.promise().continuation = continuation; }
        T await_resume() {
            if (!h) throw ArgumentError("awaiting an empty Task");
            h.promise().awaited = true;
            if (h.promise().error) std::rethrow_exception(h.promise().error);
            if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{myHandle}; }

private:
    void Release() {
        if (!myHandle) return;
        if (myHandle.done()) {
            auto& p = myHandle.promise();
            if (p.error && !p.awaited) tasks::ReportDetachedFailure(p.error);
            myHandle.destroy();
        } else {
            myHandle.promise().detached = true;
        }
        myHandle = {};
    }
    Handle myHandle;
};

template <typename T>
Task<T> tasks::Promise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> tasks::Promise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

/// Waits the given real seconds (0 or less does not yield).
struct Delay {
    double seconds;
    explicit Delay(double s) : seconds(s) {}
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(std::coroutine_handle<> h) const { tasks::ScheduleAt(tasks::Now() + seconds, h); }
    void await_resume() const { tasks::ResumeCheck(); }
};

/// Waits until the next frame's task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { tasks::ScheduleNextFrame(h); }
    void await_resume() const { tasks::ResumeCheck(); }
};

/// Polls a condition once a frame.
Task<> WaitUntil(std::function<bool()> condition);

/// Waits for all tasks, then rethrows the first failure, if any.
Task<> WhenAll(std::vector<Task<>> tasks);
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            results.push_back(co_await t);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
}

/// A task that has already finished with a value.
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}
Task<> Completed();

/// An asynchronous semaphore. With one slot it is the async lock: `auto guard = co_await lock.Lock();`.
/// Waiters are served in order; a released slot passes to the next waiter in the task phase.
class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int initial = 1, int maximum = 1);
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    struct WaitAwaiter {
        AsyncSemaphore* sem;
        bool await_ready();
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const { tasks::ResumeCheck(); }
    };
    /// Takes a slot, waiting for one when none is free.
    WaitAwaiter Wait() { return {this}; }
    /// Takes a slot only if one is free now.
    bool TryWait();
    /// Gives a slot back.
    void Release();
    int CurrentCount() const { return myCount; }

    /// Releases on destruction.
    class Guard {
    public:
        Guard() = default;
        explicit Guard(AsyncSemaphore* s) : mySem(s) {}
        Guard(Guard&& o) noexcept : mySem(std::exchange(o.mySem, nullptr)) {}
        Guard& operator=(Guard&& o) noexcept {
            if (this != &o) {
                Unlock();
                mySem = std::exchange(o.mySem, nullptr);
            }
            return *this;
        }
        ~Guard() { Unlock(); }
        void Unlock() {
            if (mySem) std::exchange(mySem, nullptr)->Release();
        }

    private:
        AsyncSemaphore* mySem = nullptr;
    };
    Task<Guard> Lock();

private:
    struct State;
    int myCount;
    int myMax;
    std::shared_ptr<State> myState;
};
