#pragma once
// An asynchronous one-at-a-time lock: operations take turns in the order they asked, each holding
// its turn across its waits. The wallet runs its operations through it so that one operation's
// re-read of the online record never overwrites what an earlier one has saved.

#include "engine/core/Task.h"

#include <coroutine>
#include <deque>

class SerialTurns {
public:
    class Turn {
    public:
        explicit Turn(SerialTurns* owner) : myOwner(owner) {}
        Turn(Turn&& other) noexcept : myOwner(std::exchange(other.myOwner, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (myOwner) myOwner->Release();
        }

    private:
        SerialTurns* myOwner;
    };

    struct Awaiter {
        SerialTurns& turns;
        bool await_ready() {
            if (turns.myBusy) return false;
            turns.myBusy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { turns.myWaiting.push_back(h); }
        Turn await_resume() {
            tasks::ResumeCheck();
            return Turn(&turns);
        }
    };
    /// `auto turn = co_await turns.Next();` holds the turn until `turn` goes out of scope.
    Awaiter Next() { return Awaiter{*this}; }
    bool Busy() const { return myBusy; }

private:
    void Release() {
        if (myWaiting.empty()) {
            myBusy = false;
            return;
        }
        // The turn passes straight to the next in line, which resumes in the task phase.
        std::coroutine_handle<> next = myWaiting.front();
        myWaiting.pop_front();
        tasks::Post([next] { next.resume(); });
    }
    bool myBusy = false;
    std::deque<std::coroutine_handle<>> myWaiting;
};
