/*
 * Follows a value, a failure or a cancellation from a promise to its futures, views and
 * continuations. Most tests queue work on an executor driven by hand, so they can look at the
 * state before and after a task runs. Failure handlers do not wait for that queue, while watchers
 * and continuations do. The last test lets real threads compete instead.
 */
#include "velacore/Future.h"

#include <gmock/gmock.h>

#include <deque>
#include <thread>

namespace velacore::async {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Runs its tasks when the test says so.
class ManualExecutor final : public threads::AsyncExecutor
{
public:
    void Post(threads::Task inTask) override { mTasks.push_back(std::move(inTask)); }
    bool IsCurrent() const override { return mRunning; }

    // The task stays in the deque while it runs and is removed afterwards; push_back on a deque
    // leaves references valid, so a running task may post another. IsCurrent is true just for that
    // time.
    void RunOne()
    {
        ASSERT_FALSE(mTasks.empty());
        mRunning = true;
        mTasks.front()();
        mTasks.pop_front();
        mRunning = false;
    }

private:
    std::deque<threads::Task> mTasks;
    bool mRunning = false;
};

class Futures : public testing::Test
{
protected:
    void RecordFailure(const FutureView<int>& inFuture)
    {
        inFuture.SetUpOnFailureHandler([this](Result inResult) { mFailures.push_back(inResult); });
    }

    static int Double(const FutureView<int>& inResult) { return 2 * inResult.GetValue(); }

    const std::shared_ptr<ManualExecutor> mExecutor = std::make_shared<ManualExecutor>();
    std::vector<Result> mFailures;
    // Create takes the executor, so this must follow mExecutor, and the two references below must
    // follow the pair they point into.
    std::pair<Promise<int>, Future<int>> mPair = Promise<int>::Create(mExecutor);
    const Promise<int>& mPromise = mPair.first;
    Future<int>& mFuture = mPair.second;
};

TEST_F(Futures, TheLastOwnerCancelsAndAWatcherIsNone)
{
    const FutureView<int> view = mFuture.GetView();
    bool watched = false;
    RecordFailure(view);
    view.Watch([&](const FutureView<int>&) { watched = true; });

    // The exchange empties mFuture, which makes copy the one owner. The view does not count, so
    // clearing copy cancels.
    Future<int> copy = std::exchange(mFuture, {});
    EXPECT_THAT(mFailures, IsEmpty());
    copy = {};
    EXPECT_THAT(mFailures, ElementsAre(static_cast<Result>(0xF3610004)));

    mPromise.SetValue(1);
    EXPECT_THROW(view.GetValue(), FutureIsCancelledException);
    // The failure handler has already run, but the watcher still waits in the executor's queue.
    EXPECT_FALSE(watched);
    mExecutor->RunOne();
    EXPECT_TRUE(watched);
}

TEST_F(Futures, AValueStandsWhateverComesLater)
{
    const FutureView<int> view = mFuture.GetView();
    RecordFailure(view);
    EXPECT_THROW(view.GetValue(), config::vela_exception);
    // The deadline has passed on arrival, so this returns at once instead of blocking on a value
    // that nobody has set.
    EXPECT_FALSE(WaitForUntypedUntil(view, std::chrono::steady_clock::now()));

    mPromise.SetValue(1);
    mPromise.SetValue(2);
    mPromise.SetException(config::vela_exception("late"));
    // Dropping the last owner after a value has arrived is no cancellation, so no failure is
    // recorded.
    mFuture = {};
    EXPECT_EQ(view.GetValue(), 1);
    EXPECT_THAT(mFailures, IsEmpty());
}

TEST_F(Futures, AContinuationOwnsWhatItFollows)
{
    RecordFailure(mFuture);
    // The continuation is now what keeps the first future alive. Dropping doubled therefore
    // cancels back up the chain, to the handler set on the first future.
    Future<int> doubled = std::exchange(mFuture, {}).MakeContinuation(Double);
    EXPECT_THAT(mFailures, IsEmpty());
    doubled = {};
    EXPECT_THAT(mFailures, ElementsAre(kResultFutureCancelled));
    mExecutor->RunOne();
}

TEST_F(Futures, AFailureGoesDownTheChainAndReachesALateHandler)
{
    const Future<int> doubled = mFuture.MakeContinuation(Double);
    mPromise.SetException(config::vela_exception("refused", kResultRefused));
    EXPECT_FALSE(doubled.IsReady());
    mExecutor->RunOne();

    RecordFailure(doubled);
    EXPECT_THAT(mFailures, ElementsAre(kResultRefused));
    EXPECT_THAT([&] { doubled.GetValue(); }, testing::ThrowsMessage<config::vela_exception>("refused"));
}

TEST_F(Futures, AScheduledTaskIsOnlyToldAndWhatFollowsItRunsAheadOfTheQueue)
{
    std::vector<int> followed;
    const auto schedule = [&](int inValue) {
        const auto task = [=](const CancellationHandle& inHandle) { return inHandle.expired() ? -inValue : inValue; };
        return AsyncWithCancelAndExecutorAndContinuationExecutor(mExecutor, mExecutor, task)
            .MakeContinuation([&](const FutureView<int>& inResult) { return followed.emplace_back(Double(inResult)); });
    };
    // The returned future is dropped at once, so the task still runs but finds its handle expired:
    // it returns -1, doubled to -2. Had the continuation been posted, it would stand behind the
    // second task and followed would be empty after one RunOne.
    schedule(1);
    const Future<int> kept = schedule(2);

    mExecutor->RunOne();
    EXPECT_THAT(followed, ElementsAre(-2));
    mExecutor->RunOne();
    EXPECT_EQ(kept.GetValue(), 4);
}

TEST(FutureRace, AValueAndACancellationEndItOnce)
{
    constexpr int kRounds = 500;
    std::atomic<int> values = 0;
    std::atomic<int> cancellations = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        auto [promise, future] = Promise<int>::Create(nullptr);
        // The thread sets the value while this one drops the future. Declared after the pair, it
        // is joined before the promise and future go away.
        const std::jthread fulfiller(&Promise<int>::SetValue, promise, round);
        future.SetUpOnFailureHandler([&](Result) { ++cancellations; });
        // If the value wins, this adds one and the failure handler stays silent; if the
        // cancellation wins, the handler counts and this adds zero. Each round thus adds exactly
        // one.
        future.Watch([&](const FutureView<int>& inResult) { values += inResult.HasFailed() ? 0 : 1; });
        future = {};
    }
    // Watchers may still be pending after the last join, and they write to the counters on this
    // stack.
    threads::WaitUntilIdle();
    EXPECT_EQ(values + cancellations, kRounds);
}

} // namespace
} // namespace velacore::async
