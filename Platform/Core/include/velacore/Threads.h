#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace velacore::threads {

using Task = std::function<void()>;

/// Runs tasks on worker threads. An exception that leaves a task is logged.
class AsyncExecutor
{
public:
    virtual ~AsyncExecutor() = default;

    /// Queues the task; never runs it inside the call.
    virtual void Post(Task inTask) = 0;
    /// True inside one of this executor's tasks.
    virtual bool IsCurrent() const = 0;
};
using AsyncExecutorPtr = std::shared_ptr<AsyncExecutor>;

/// Runs its tasks one at a time, in order.
class SerialExecutor : public AsyncExecutor
{
public:
    /// Drops the tasks that have not started and waits for a running one. Not to be called from a task.
    /// Fault site "executor.shutdown", between the two; it cannot fail.
    virtual void Shutdown() = 0;
};
using SerialExecutorPtr = std::shared_ptr<SerialExecutor>;

/// The cores that this process may run on: those of its CPU affinity, fewer under a CPU quota of its own cgroup
/// (CountQuotaCores), at least one. Decided on the first call, so that every pool of the process agrees; any thread
/// may call it.
unsigned CountUsableCores();

/// The process's shared pools; the CPU-bound one has a thread for each usable core.
AsyncExecutorPtr GetCPUBoundExecutor();
AsyncExecutorPtr GetIOBoundExecutor();

/// A pool of the caller's own, for tasks that wait on the shared ones. Its last owner joins it, so is not its task.
AsyncExecutorPtr CreateCPUBoundExecutor();

/// Runs inWork(band, participant) once for each of inBands bands, which the calling thread, participant 0, and helper
/// threads kept for this alone take in turn until none is left; a participant is below CountUsableCores(). When
/// given, inFinish(participant) runs on a participant after its last band, before its bands count as done, and not
/// at all on one that took none. Returns when every band is done: it waits only for bands that a helper has taken,
/// never for a helper to start, so helpers busy with another caller's bands cannot hold it up. Until a helper has
/// done with the bands, or found none, it counts as a task for WaitUntilIdle. The work must not throw.
using BandWork = std::function<void(std::ptrdiff_t inBand, std::size_t inParticipant)>;
void ShareBands(std::ptrdiff_t inBands, const BandWork& inWork,
                const std::function<void(std::size_t inParticipant)>& inFinish = {});

/// A serial executor on the threads of a pool, which it keeps alive.
SerialExecutorPtr CreateSubExecutor(const AsyncExecutorPtr& inPool);
/// A serial executor on shared threads. Its last owner may be one of its own tasks.
SerialExecutorPtr CreateSerialExecutor();

/// Waits until no executor has a task left, queued or running. For a host that is about to close down.
void WaitUntilIdle();

/// Queues the task for the thread that runs the user interface. Without a user interface the task is dropped.
void CallFromMainThread(Task inTask);
/// How the user-interface library takes those tasks; called on any thread.
void SetMainThreadDispatcher(std::function<void(Task)> inDispatcher);

class RecursiveMutex
{
public:
    /// Throws a vela_exception when the time runs out.
    [[nodiscard]] std::unique_lock<std::recursive_timed_mutex> Lock(std::chrono::milliseconds inTimeout);

private:
    std::recursive_timed_mutex mMutex;
};

} // namespace velacore::threads
