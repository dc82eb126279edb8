/*
 * Runs closures on a lazily started pool of threads and brings their completion back to the main
 * thread. Submit queues a job that, once its work has run, posts a closure to mark the shared
 * state done and resume the waiting coroutine. ParallelFor instead blocks its caller until the
 * indices are used up.
 */
#include "engine/core/Jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;
    std::vector<std::thread> threads;
    bool stopping = false;

    void Start() {
        if (!threads.empty() || stopping) return;
        // One worker fewer than the clamped core count: an unknown count, reported as 0, gives 1
        // worker, and 16 cores give 7.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1;
        for (unsigned i = 0; i < n; ++i)
            threads.emplace_back([this] {
                while (true) {
                    std::function<void()> job;
                    {
                        std::unique_lock lock(mutex);
                        wake.wait(lock, [this] { return stopping || !work.empty(); });
                        // Stopping alone does not end a worker: jobs already queued are run first,
                        // so Stop() returns with the queue drained.
                        if (stopping && work.empty()) return;
                        job = std::move(work.front());
                        work.pop_front();
                    }
                    job();
                }
            });
    }
    ~Pool() { Stop(); }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (auto& t : threads) t.join();
        threads.clear();
    }
};

Pool& P() {
    static Pool p;
    return p;
}

} // namespace

void Jobs::Submit(std::function<void()> work, std::shared_ptr<StateBase> state) {
    auto& p = P();
    p.Start();
    tasks::BackgroundStarted();
    auto job = [work = std::move(work), state]() mutable {
        work();
        // Hand the completion to the main thread's task phase.
        tasks::PostFromAnyThread([state] {
            state->done = true;
            if (auto h = std::exchange(state->waiter, {})) h.resume();
        });
        // Reported after the post, so at no moment is the job neither counted as running nor
        // queued as a completion.
        tasks::BackgroundFinished();
    };
    // After Stop() no worker is left, so the work runs right here; its completion still goes
    // through the posted closure.
    if (p.threads.empty()) {
        job();
        return;
    }
    {
        std::lock_guard lock(p.mutex);
        p.work.push_back(std::move(job));
    }
    p.wake.notify_one();
}

bool Jobs::Awaiter::await_ready() const { return state->done; }
void Jobs::Awaiter::await_suspend(std::coroutine_handle<> h) const { state->waiter = h; }

void Jobs::ParallelFor(int count, const std::function<void(int)>& fn) {
    if (count <= 0) return;
    auto& p = P();
    p.Start();
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    int helpers = std::min<int>(int(p.threads.size()), count - 1);
    std::mutex doneMutex;
    std::condition_variable doneCv;
    auto run = [&] {
        int i;
        while ((i = next.fetch_add(1)) < count) fn(i);
    };
    for (int h = 0; h < helpers; ++h) {
        std::lock_guard lock(p.mutex);
        p.work.push_back([&] {
            run();
            std::lock_guard l(doneMutex);
            finished.fetch_add(1);
            doneCv.notify_one();
        });
    }
    p.wake.notify_all();
    run();
    std::unique_lock lock(doneMutex);
    // The queued helpers refer to this call's locals, so it must outwait each of them, even one
    // that found no index left.
    doneCv.wait(lock, [&] { return finished.load() == helpers; });
}

int Jobs::WorkerCount() { return int(P().threads.size()); }
void Jobs::Shutdown() { P().Stop(); }
