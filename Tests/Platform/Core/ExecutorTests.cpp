#include "velacore/SingleThreadedConsumer.h"

#include "Support/Cores.h"
#include "Support/Probes.h"
#include "velacore/FaultInjection.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <future>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace velacore::threads {
namespace {

constexpr std::size_t kStatPathSize = 64;
constexpr std::size_t kStatSize = 1024; ///< Holds a thread's state, which comes third.

using async::SingleThreadedConsumer;

TEST(SerialExecutor, ShutdownWaitsForTheRunningTaskAndDropsLaterOnes)
{
    Testing::FaultSites gates;
    const SerialExecutorPtr executor = CreateSerialExecutor();
    bool finished = false;
    gates.Hold("running");
    executor->Post([&] { finished = !debug::ShouldFail("running"); });
    ASSERT_TRUE(gates.WaitForCalls("running", 1));

    auto finishedAtShutdown = std::async(std::launch::async, [&] {
        debug::ShouldFail("shutting down");
        executor->Shutdown();
        return finished;
    });
    EXPECT_TRUE(gates.WaitForCalls("shutting down", 1));
    gates.Release("running");
    EXPECT_TRUE(finishedAtShutdown.get());

    const auto held = std::make_shared<int>();
    executor->Post([held] { ADD_FAILURE() << "ran after the shutdown"; });
    WaitUntilIdle();
    EXPECT_EQ(held.use_count(), 1);
}

TEST(SerialExecutor, GoesOnAfterATaskThatThrows)
{
    const Testing::DiagnosticLog log;
    const SerialExecutorPtr executor = CreateSerialExecutor();
    bool wentOn = false;
    executor->Post([] { throw std::runtime_error("broken"); });
    executor->Post([&] { wentOn = true; });
    WaitUntilIdle();
    EXPECT_TRUE(wentOn);
    EXPECT_THAT(log.Problems(), testing::ElementsAre(testing::HasSubstr("broken")));
}

TEST(Consumer, GetsEveryItemOnceAndEachThreadsInOrder)
{
    constexpr int kThreads = 4;
    constexpr int kItems = 2000;
    using Item = std::pair<int, int>;

    std::vector<int> next(kThreads);
    SingleThreadedConsumer<Item> consumer(CreateSerialExecutor(), [&](const std::vector<Item>& inBatch) {
        for (const Item& item : inBatch)
            ASSERT_EQ(item.second, next[item.first]++);
    });
    std::vector<std::jthread> producers;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        producers.emplace_back([&, thread] {
            for (int item = 0; item < kItems; ++item)
                consumer.Add({thread, item});
        });
    }
    producers.clear();
    WaitUntilIdle();
    EXPECT_THAT(next, testing::Each(kItems));
}

/// The worst timing: the task is done and gone before Post returns.
class OvertakingExecutor final : public SerialExecutor
{
public:
    void Post(Task inTask) override
    {
        std::thread(std::move(inTask)).join();
        ++mTasksRun;
    }
    bool IsCurrent() const override { return false; }
    void Shutdown() override {}

private:
    int mTasksRun = 0;
};

TEST(Consumer, MayBeDestroyedByItsBatchBeforeAddHasReturned)
{
    const std::function<SerialExecutorPtr()> makers[] = {[] { return std::make_shared<OvertakingExecutor>(); },
                                                         CreateSerialExecutor};
    for (const auto& makeExecutor : makers)
    {
        SerialExecutorPtr executor = makeExecutor();
        const std::weak_ptr weakExecutor = executor;
        std::unique_ptr<SingleThreadedConsumer<int>> consumer;
        consumer = std::make_unique<SingleThreadedConsumer<int>>(std::move(executor), [&](const std::vector<int>&) {
            consumer.reset();
            EXPECT_FALSE(weakExecutor.expired());
        });
        consumer->Add(1);
        WaitUntilIdle();
        EXPECT_TRUE(weakExecutor.expired());
    }
}

// Each of these tests needs a process in which no pool has been sized yet.

TEST(CPUBoundExecutor, HasAThreadForEachCoreThatTheProcessMayUse)
{
    const unsigned cores = Testing::NarrowToCores(2);
    EXPECT_EQ(CountUsableCores(), cores);
    const int before = Testing::CountThreads();
    const AsyncExecutorPtr pool = CreateCPUBoundExecutor();
    EXPECT_EQ(Testing::CountThreads() - before, static_cast<int>(cores));
}

TEST(ShareBands, DoesEveryBandOnceAndFinishesEachParticipantAfterItsOwn)
{
    constexpr std::ptrdiff_t kBands = 5000;
    std::vector<std::atomic<int>> doneTimes(kBands);
    // One more than there may be participants: the last counts those that are out of range.
    const std::size_t slots = CountUsableCores() + 1;
    std::vector<std::atomic<int>> bandsOf(slots), bandsWhenFinished(slots), finishes(slots);
    const auto slot = [&](std::size_t inParticipant) { return std::min(inParticipant, slots - 1); };

    ShareBands(
        kBands,
        [&](std::ptrdiff_t inBand, std::size_t inParticipant) {
            ++doneTimes[static_cast<std::size_t>(inBand)];
            ++bandsOf[slot(inParticipant)];
        },
        [&](std::size_t inParticipant) {
            bandsWhenFinished[slot(inParticipant)] = bandsOf[slot(inParticipant)].load();
            ++finishes[slot(inParticipant)];
        });

    EXPECT_TRUE(std::ranges::all_of(doneTimes, [](const auto& in) { return in == 1; }));
    for (std::size_t participant = 0; participant < bandsOf.size(); ++participant)
    {
        EXPECT_EQ(finishes[participant], bandsOf[participant] > 0 ? 1 : 0) << participant;
        EXPECT_EQ(bandsWhenFinished[participant], bandsOf[participant]) << participant;
    }
    EXPECT_EQ(bandsOf.back(), 0);
}

/// Whether the kernel has the thread asleep, as it has one that waits on a futex. Reads without allocating, so as not
/// to contend with the thread for a lock of the allocator.
bool IsAsleep(pid_t inThread)
{
    std::array<char, kStatPathSize> path{};
    std::snprintf(path.data(), path.size(), "/proc/self/task/%d/stat", static_cast<int>(inThread));
    std::array<char, kStatSize> stat{};
    const int file = open(path.data(), O_RDONLY);
    const ssize_t size = file < 0 ? -1 : read(file, stat.data(), stat.size() - 1);
    if (file >= 0)
        close(file);
    // The state follows the name, which is in parentheses and may hold any character.
    const std::string_view text(stat.data(), static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string_view::npos && text.substr(nameEnd + 1, 2) == " S";
}

TEST(ShareBands, AHelpersBandsCountAsDoneOnlyOnceItHasFinished)
{
    // One band for the caller and one for its helper, since neither lets go of its band before the other has one.
    constexpr std::ptrdiff_t kBands = 2;
    if (Testing::NarrowToCores(kBands) < kBands)
        GTEST_SKIP() << "no helper on one core";
    const pid_t caller = gettid();
    std::latch eachHoldsABand(kBands);
    std::atomic<bool> callerFinished = false;
    std::atomic<bool> returned = false;
    std::atomic<bool> helperFinishedAfterTheReturn = false;

    // Once the caller has counted its own band, it returns only if the helper's band counts as done already; else it
    // sleeps until then.
    const std::function<void(std::size_t)> finish = [&](std::size_t inParticipant) {
        if (inParticipant == 0)
        {
            callerFinished = true;
            return;
        }
        while (!callerFinished)
            std::this_thread::yield();
        while (!returned && !IsAsleep(caller))
            std::this_thread::yield();
        helperFinishedAfterTheReturn = returned.load();
    };
    ShareBands(
        kBands, [&](std::ptrdiff_t, std::size_t) { eachHoldsABand.arrive_and_wait(); }, finish);
    returned = true;
    WaitUntilIdle();

    EXPECT_FALSE(helperFinishedAfterTheReturn);
}

TEST(ShareBands, HelpersBusyWithAnotherPictureLeaveTheBandsToTheCallerAndDoNothingLate)
{
    constexpr std::ptrdiff_t kHeldBands = 2;
    if (Testing::NarrowToCores(kHeldBands) < kHeldBands)
        GTEST_SKIP() << "no helper on one core";

    // Another thread's picture holds the one helper, until the second picture has returned.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::latch eachHoldsABand(kHeldBands);
    auto other = std::async(std::launch::async, [&] {
        ShareBands(kHeldBands, [&](std::ptrdiff_t, std::size_t) {
            eachHoldsABand.count_down();
            released.wait();
        });
    });
    eachHoldsABand.wait();

    std::atomic<bool> returned = false;
    std::atomic<int> bands = 0;
    std::atomic<int> lateCalls = 0;
    ShareBands(
        100,
        [&](std::ptrdiff_t, std::size_t inParticipant) {
            ++bands;
            lateCalls += returned || inParticipant != 0;
        },
        [&](std::size_t) { lateCalls += returned.load(); });
    returned = true;
    release.set_value();
    other.get();
    WaitUntilIdle(); // Also until the helper has taken up the second picture, late, and found no band.

    EXPECT_EQ(bands, 100);
    EXPECT_EQ(lateCalls, 0);
}

} // namespace
} // namespace velacore::threads
