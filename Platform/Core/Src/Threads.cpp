#include "velacore/Threads.h"

#include "velacore/CpuQuota.h"
#include "velacore/Diagnostics.h"
#include "velacore/Exception.h"
#include "velacore/FaultInjection.h"
#include "velacore/Immortal.h"

#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace velacore::threads {
namespace {

constexpr unsigned kIOThreads = 4;
constexpr unsigned kSerialThreads = 2;
/// Each participant wakes this many helpers, so that they are all awake after a few wakes in turn.
constexpr std::size_t kWokenByEach = 2;

struct Activity
{
    std::mutex mMutex;
    std::condition_variable mBecameIdle;
    std::size_t mTasks = 0;
};

/// Counts as activity for as long as it lives.
class ActivityCount
{
public:
    ActivityCount() : mCounted(&Immortal<Activity>())
    {
        const std::lock_guard lock(mCounted->mMutex);
        ++mCounted->mTasks;
    }

private:
    struct Uncount
    {
        void operator()(Activity* ioActivity) const
        {
            const std::lock_guard lock(ioActivity->mMutex);
            if (--ioActivity->mTasks == 0)
                ioActivity->mBecameIdle.notify_all();
        }
    };

    std::unique_ptr<Activity, Uncount> mCounted;
};

/// A task that counts as activity until it has run and let go of all it holds, or has been dropped.
class CountedTask
{
public:
    explicit CountedTask(Task inTask) : mTask(std::move(inTask)) {}

    void operator()() const
    {
        try
        {
            mTask();
        }
        catch (const std::exception& exception)
        {
            logging::LogException(exception, "velacore::threads::AsyncExecutor");
        }
    }

private:
    ActivityCount mCounted; // Before the task, so that it goes after it.
    Task mTask;
};

class Pool final : public AsyncExecutor
{
public:
    explicit Pool(unsigned inThreads) : mThreads(inThreads), mExecutor(mThreads.get_executor()) {}

    void Post(Task inTask) override { asio::post(mExecutor, CountedTask(std::move(inTask))); }
    bool IsCurrent() const override { return mExecutor.running_in_this_thread(); }

    auto MakeStrand() const { return asio::make_strand(mExecutor); }

    void StopAndJoin()
    {
        mThreads.stop();
        mThreads.join();
    }

private:
    asio::thread_pool mThreads;
    asio::thread_pool::executor_type mExecutor;
};

class Strand final : public SerialExecutor
{
public:
    explicit Strand(std::shared_ptr<Pool> inPool) : mPool(std::move(inPool)), mStrand(mPool->MakeStrand()) {}

    void Post(Task inTask) override
    {
        asio::post(mStrand, CountedTask([gate = mGate, task = std::move(inTask)] {
                       const std::lock_guard running(gate->mRunning);
                       if (!gate->mClosed)
                           task();
                   }));
    }

    bool IsCurrent() const override { return mStrand.running_in_this_thread(); }

    void Shutdown() override
    {
        mGate->mClosed = true;
        debug::ShouldFail("executor.shutdown");
        const std::lock_guard waitForRunningTask(mGate->mRunning);
    }

private:
    struct Gate
    {
        std::atomic<bool> mClosed{false};
        std::mutex mRunning;
    };

    std::shared_ptr<Pool> mPool;
    asio::strand<asio::thread_pool::executor_type> mStrand;
    std::shared_ptr<Gate> mGate = std::make_shared<Gate>();
};

/// Where the kernel lists this process's cgroups, and the mounts that show their hierarchies.
constexpr const char* kOwnCgroupList = "/proc/self/cgroup";
constexpr const char* kOwnMountInfo = "/proc/self/mountinfo";

std::optional<unsigned> CountAffinityCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return std::nullopt;
    return static_cast<unsigned>(CPU_COUNT(&cores));
}

unsigned CountCores()
{
    unsigned cores = CountAffinityCores().value_or(std::thread::hardware_concurrency());
    if (const std::optional<unsigned> quota = CountQuotaCores(kOwnCgroupList, kOwnMountInfo))
        cores = std::min(cores, *quota);
    return std::max(1u, cores);
}

/// At exit their running tasks are waited for, before the libraries that these use go; the pools themselves stay.
struct SharedPools
{
    std::shared_ptr<Pool> mCPU = std::make_shared<Pool>(CountUsableCores());
    std::shared_ptr<Pool> mIO = std::make_shared<Pool>(kIOThreads);
    std::shared_ptr<Pool> mSerial = std::make_shared<Pool>(kSerialThreads);

    SharedPools()
    {
        std::atexit([] {
            const SharedPools& pools = Immortal<SharedPools>();
            for (const auto& pool : {pools.mCPU, pools.mSerial, pools.mIO})
                pool->StopAndJoin();
        });
    }
};

/// Shared with the helpers, some of which start only when the bands are long done and find none. The work is the
/// caller's, and is called only for a band that the caller is still waiting for.
class SharedBands
{
public:
    SharedBands(std::ptrdiff_t inBands, std::size_t inHelpers, const BandWork& inWork,
                const std::function<void(std::size_t)>& inFinish)
        : mBands(inBands), mHelpers(inHelpers), mWork(inWork), mFinish(inFinish)
    {
    }

    /// How many helpers are woken for these bands: participants 1 to this.
    std::size_t CountHelpers() const { return mHelpers; }

    void TakeBands(std::size_t inParticipant)
    {
        std::ptrdiff_t taken = 0;
        for (std::ptrdiff_t band = mNextBand++; band < mBands; band = mNextBand++, ++taken)
            mWork(band, inParticipant);
        if (taken == 0)
            return;
        if (mFinish)
            mFinish(inParticipant);
        if ((mBandsDone += taken) == mBands)
            mBandsDone.notify_one();
    }

    void WaitForAllBands()
    {
        for (std::ptrdiff_t done = mBandsDone; done < mBands; done = mBandsDone)
            mBandsDone.wait(done);
    }

    bool AreAllTaken() const { return mNextBand >= mBands; }

private:
    const std::ptrdiff_t mBands;
    const std::size_t mHelpers;
    const BandWork& mWork;
    const std::function<void(std::size_t)>& mFinish;
    std::atomic<std::ptrdiff_t> mNextBand{0};
    std::atomic<std::ptrdiff_t> mBandsDone{0};
};

/// Tells the processor that this thread only waits, where it can be told.
void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

/// Threads that do nothing but help with shared bands, one for each core beside the caller's.
///
/// Waking a sleeping thread costs the waker several microseconds and the thread tens more before it runs, so the
/// helpers of a short picture all but miss it: each helper sleeps on a word of its own, so that a wake is one call to
/// the kernel; each participant wakes two, who wake two more in turn, because a caller that woke every helper itself
/// spent the whole of a short picture doing so; and a helper stays awake for a moment after each picture, because
/// pictures come in runs (a frame's copy, then its histograms) and one that finds its helpers awake needs no wake.
class BandCrew
{
public:
    BandCrew()
    {
        const unsigned helpers = CountUsableCores() - 1;
        mMembers.reserve(helpers);
        try
        {
            while (mMembers.size() < helpers)
            {
                auto member = std::make_unique<Member>();
                std::thread([this, &served = *member, participant = mMembers.size() + 1] {
                    Serve(served, participant);
                }).detach();
                mMembers.push_back(std::move(member));
            }
        }
        catch (const std::exception& exception)
        {
            // Fewer helpers, not a failure: the callers take whatever bands they leave.
            logging::LogException(exception, "velacore::threads::ShareBands");
        }
    }

    std::size_t CountHelpers() const { return mMembers.size(); }

    /// Wakes this participant's share of the helpers, and then takes bands.
    void WakeAndTakeBands(const std::shared_ptr<SharedBands>& inBands, std::size_t inParticipant)
    {
        try
        {
            const std::size_t last = std::min(inBands->CountHelpers(), kWokenByEach * (inParticipant + 1));
            for (std::size_t helper = kWokenByEach * inParticipant + 1; helper <= last && !inBands->AreAllTaken();
                 ++helper)
                mMembers[helper - 1]->Assign(inBands);
        }
        catch (const std::exception& exception)
        {
            // Fewer helpers, not a failure: the others take whatever bands they leave.
            logging::LogException(exception, "velacore::threads::ShareBands");
        }
        inBands->TakeBands(inParticipant);
    }

private:
    /// A pause between pictures that is shorter than this finds the helpers awake. It covers the time from a frame's
    /// copy on a worker to its histograms on the UI thread, and each picture costs up to this much of every helper's
    /// time beyond its bands.
    static constexpr std::chrono::microseconds kStayAwake{60};

    struct Assignment
    {
        std::shared_ptr<SharedBands> mBands;
        std::optional<ActivityCount> mCounted; // Until the helper has done with the picture.
    };

    struct Member
    {
        std::mutex mMutex;
        Assignment mAssignment;
        std::atomic<std::uint32_t> mAssigned{0};

        /// One that the helper has not taken up yet is replaced: that picture's caller takes what bands are left.
        void Assign(const std::shared_ptr<SharedBands>& inBands)
        {
            {
                Assignment assignment{inBands, {}};
                assignment.mCounted.emplace();
                const std::lock_guard lock(mMutex);
                std::swap(mAssignment, assignment);
            }
            mAssigned.fetch_add(1, std::memory_order_release);
            mAssigned.notify_one();
        }

        Assignment TakeAssignment()
        {
            const std::lock_guard lock(mMutex);
            return std::exchange(mAssignment, {});
        }
    };

    [[noreturn]] void Serve(Member& ioMember, std::size_t inParticipant)
    {
        for (std::uint32_t answered = 0;;)
        {
            const auto awakeUntil = std::chrono::steady_clock::now() + kStayAwake;
            while (ioMember.mAssigned.load(std::memory_order_acquire) == answered &&
                   std::chrono::steady_clock::now() < awakeUntil)
                Relax();
            ioMember.mAssigned.wait(answered, std::memory_order_acquire);

            // Every assignment counted so far is in the slot, or was replaced by a later one that is.
            answered = ioMember.mAssigned.load(std::memory_order_acquire);
            const Assignment assignment = ioMember.TakeAssignment();
            if (assignment.mBands)
                WakeAndTakeBands(assignment.mBands, inParticipant);
        }
    }

    std::vector<std::unique_ptr<Member>> mMembers;
};

struct MainThread
{
    std::mutex mMutex;
    std::function<void(Task)> mDispatcher;
};

} // namespace

unsigned CountUsableCores()
{
    static const unsigned sCores = CountCores();
    return sCores;
}

AsyncExecutorPtr GetCPUBoundExecutor()
{
    return Immortal<SharedPools>().mCPU;
}

void ShareBands(std::ptrdiff_t inBands, const BandWork& inWork, const std::function<void(std::size_t)>& inFinish)
{
    if (inBands <= 0)
        return;
    BandCrew& crew = Immortal<BandCrew>();
    const auto helpers = static_cast<std::size_t>(
        std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(crew.CountHelpers()), inBands - 1));
    const auto bands = std::make_shared<SharedBands>(inBands, helpers, inWork, inFinish);
    crew.WakeAndTakeBands(bands, 0);
    bands->WaitForAllBands();
}

AsyncExecutorPtr GetIOBoundExecutor()
{
    return Immortal<SharedPools>().mIO;
}

AsyncExecutorPtr CreateCPUBoundExecutor()
{
    return std::make_shared<Pool>(CountUsableCores());
}

SerialExecutorPtr CreateSubExecutor(const AsyncExecutorPtr& inPool)
{
    auto pool = std::dynamic_pointer_cast<Pool>(inPool);
    VELA_THROW_IF(!pool, "A sub-executor needs a pool");
    return std::make_shared<Strand>(std::move(pool));
}

SerialExecutorPtr CreateSerialExecutor()
{
    return CreateSubExecutor(Immortal<SharedPools>().mSerial);
}

void WaitUntilIdle()
{
    Activity& activity = Immortal<Activity>();
    std::unique_lock lock(activity.mMutex);
    activity.mBecameIdle.wait(lock, [&] { return activity.mTasks == 0; });
}

void CallFromMainThread(Task inTask)
{
    MainThread& mainThread = Immortal<MainThread>();
    const std::lock_guard lock(mainThread.mMutex);
    if (mainThread.mDispatcher)
        mainThread.mDispatcher(std::move(inTask));
}

void SetMainThreadDispatcher(std::function<void(Task)> inDispatcher)
{
    MainThread& mainThread = Immortal<MainThread>();
    const std::lock_guard lock(mainThread.mMutex);
    mainThread.mDispatcher = std::move(inDispatcher);
}

std::unique_lock<std::recursive_timed_mutex> RecursiveMutex::Lock(std::chrono::milliseconds inTimeout)
{
    // On the system clock, because ThreadSanitizer does not see a lock that is timed on the steady one.
    std::unique_lock lock(mMutex, std::chrono::system_clock::now() + inTimeout);
    VELA_THROW_IF(!lock, "Timed out waiting for a lock");
    return lock;
}

} // namespace velacore::threads
