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
#include <condition_variable>
#include <optional>
#include <thread>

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

/// A task that counts as activity until it has run and let go of all it holds, or has been dropped.
class CountedTask
{
public:
    explicit CountedTask(Task inTask) : mCounted(&Immortal<Activity>()), mTask(std::move(inTask))
    {
        const std::lock_guard lock(mCounted->mMutex);
        ++mCounted->mTasks;
    }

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
    struct Uncount
    {
        void operator()(Activity* ioActivity) const
        {
            const std::lock_guard lock(ioActivity->mMutex);
            if (--ioActivity->mTasks == 0)
                ioActivity->mBecameIdle.notify_all();
        }
    };

    std::unique_ptr<Activity, Uncount> mCounted; // Before the task, so that it goes after it.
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

/// Shared with the tasks, some of which start only when the bands are long done and find none. The work is the
/// caller's, and is called only for a band that the caller is still waiting for.
class SharedBands
{
public:
    SharedBands(std::ptrdiff_t inBands, const BandWork& inWork, const std::function<void(std::size_t)>& inFinish)
        : mBands(inBands), mWork(inWork), mFinish(inFinish)
    {
    }

    /// Wakes this participant's share of the helpers, which wake theirs in turn, and then takes bands. Waking a worker
    /// costs the waker several microseconds: a caller that woke every helper itself spent the whole of a short picture
    /// doing so, while the helpers took every band.
    static void WakeAndTakeBands(const std::shared_ptr<SharedBands>& inBands, std::size_t inParticipant,
                                 std::size_t inHelpers)
    {
        try
        {
            const std::size_t last = std::min(inHelpers, kWokenByEach * (inParticipant + 1));
            for (std::size_t helper = kWokenByEach * inParticipant + 1; helper <= last && !inBands->AreAllTaken();
                 ++helper)
                GetCPUBoundExecutor()->Post(
                    [inBands, helper, inHelpers] { WakeAndTakeBands(inBands, helper, inHelpers); });
        }
        catch (const std::exception& exception)
        {
            // Fewer helpers, not a failure: the others take whatever bands they leave.
            logging::LogException(exception, "velacore::threads::ShareBands");
        }
        inBands->TakeBands(inParticipant);
    }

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
    const BandWork& mWork;
    const std::function<void(std::size_t)>& mFinish;
    std::atomic<std::ptrdiff_t> mNextBand{0};
    std::atomic<std::ptrdiff_t> mBandsDone{0};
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
    const auto bands = std::make_shared<SharedBands>(inBands, inWork, inFinish);
    const auto helpers = static_cast<std::size_t>(std::min<std::ptrdiff_t>(CountUsableCores() - 1, inBands - 1));
    SharedBands::WakeAndTakeBands(bands, 0, helpers);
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
