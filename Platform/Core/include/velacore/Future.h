#pragma once

// Asynchronous results, with ownership as the means of cancellation:
//  - A Future owns its result. When the last owner of a pending result goes, the result fails as cancelled.
//  - A FutureView and a Promise reach a result without owning it.
//  - The future of a continuation owns the future that it follows, so dropping it cancels the whole chain.
//  - A scheduled task is not cancelled but told: it decides, and what follows it runs even when nobody owns it.
// Different copies may be used on different threads at once.
//
// A failure is one exception object for a whole chain, and a Future keeps every link of that chain. Whoever reads the
// exception keeps the Future until the handler has ended: the object is then freed in an order that ThreadSanitizer
// can follow, which the runtime's own count of references to it is not.

#include "velacore/Exception.h"
#include "velacore/Threads.h"

#include <atomic>
#include <condition_variable>
#include <optional>
#include <vector>

namespace velacore::async {

class FutureIsCancelledException : public config::vela_exception
{
public:
    FutureIsCancelledException() : vela_exception("The future was cancelled", kResultFutureCancelled) {}
};

/// Where the continuations of a future without an executor run.
threads::AsyncExecutorPtr GetDefaultExecutor();

/// Expires when nobody owns the future of a scheduled task any more.
using CancellationHandle = std::weak_ptr<const void>;

namespace detail {

/// A result that is set once: the first value or failure stands, later ones are dropped.
class State
{
public:
    explicit State(threads::AsyncExecutorPtr inExecutor);

    void SetValue(std::shared_ptr<const void> inValue) { Complete(std::move(inValue), nullptr, kResultOK); }
    void SetFailure(const std::exception_ptr& inFailure);
    void Cancel();

    bool IsReady() const { return mReady; }
    bool HasFailed() const { return mReady && !mValue; }
    bool WaitUntil(std::chrono::steady_clock::time_point inDeadline);
    /// Throws the failure, and also when the result is still pending.
    const void* GetValue() const;
    const threads::AsyncExecutorPtr& GetExecutor() const { return mExecutor; }

    void CallOnFailure(std::function<void(Result)> inHandler);
    void ContinueOnExecutor(threads::Task inContinuation);

private:
    void Complete(std::shared_ptr<const void> inValue, std::exception_ptr inFailure, Result inResult);
    void CallWhenReady(threads::Task inObserver);

    const threads::AsyncExecutorPtr mExecutor;
    std::mutex mMutex;
    std::condition_variable mBecameReady;
    std::vector<threads::Task> mObservers;
    std::atomic<bool> mReady{false};
    std::shared_ptr<const void> mValue;
    std::exception_ptr mFailure;
    Result mResult = kResultOK;
};

/// What the copies of a Future share.
struct Ownership
{
    enum WhenDropped
    {
        kCancel,
        kLetRun,
    };

    const std::shared_ptr<State> mState;
    const WhenDropped mWhenDropped;
    const std::shared_ptr<const Ownership> mFollows;

    Ownership(std::shared_ptr<State> inState, WhenDropped inWhenDropped,
              std::shared_ptr<const Ownership> inFollows = {})
        : mState(std::move(inState)), mWhenDropped(inWhenDropped), mFollows(std::move(inFollows))
    {
    }

    ~Ownership()
    {
        if (mWhenDropped == kCancel)
            mState->Cancel();
    }
};

template <class T, class Function>
void CompleteWith(State& ioState, Function&& inFunction)
{
    std::shared_ptr<const T> value;
    try
    {
        value = std::make_shared<const T>(inFunction());
    }
    catch (...)
    {
        ioState.SetFailure(std::current_exception());
        return;
    }
    ioState.SetValue(std::move(value));
}

} // namespace detail

template <class T>
class FutureView
{
public:
    FutureView() = default;
    explicit FutureView(std::shared_ptr<detail::State> inState) : mState(std::move(inState)) {}

    explicit operator bool() const { return mState != nullptr; }
    bool operator==(const FutureView&) const = default;

    /// Neither takes a lock.
    bool IsReady() const { return mState && mState->IsReady(); }
    bool HasFailed() const { return mState && mState->HasFailed(); }

    /// Throws the failure of a failed result, and a vela_exception for a pending result or none.
    T GetValue() const { return *static_cast<const T*>(GetState().GetValue()); }

    /// The handler runs on the thread that fails or cancels the result; at once if that has happened.
    void SetUpOnFailureHandler(std::function<void(Result)> inHandler) const
    {
        GetState().CallOnFailure(std::move(inHandler));
    }

    /// A continuation that only watches: it runs on the result's executor however the result ends.
    void Watch(std::function<void(const FutureView&)> inWatcher) const
    {
        GetState().ContinueOnExecutor([view = *this, watcher = std::move(inWatcher)] { watcher(view); });
    }

    detail::State& GetState() const
    {
        VELA_THROW_IF(!mState, "The future has no state");
        return *mState;
    }

private:
    std::shared_ptr<detail::State> mState;
};

template <class T>
class Future : public FutureView<T>
{
public:
    Future() = default;
    explicit Future(std::shared_ptr<const detail::Ownership> inOwnership)
        : FutureView<T>(inOwnership->mState), mOwnership(std::move(inOwnership))
    {
    }

    FutureView<T> GetView() const { return *this; }

    /// Expires when the last copy of this future has gone, also when its result has arrived before.
    CancellationHandle GetCancellationHandle() const { return mOwnership; }

    /// The future of what the function makes of this result, or throws. It runs on this result's executor.
    template <class Function, class Next = std::invoke_result_t<Function, const FutureView<T>&>>
    Future<Next> MakeContinuation(Function inFunction) const
    {
        auto next = std::make_shared<detail::State>(this->GetState().GetExecutor());
        this->Watch([next, function = std::move(inFunction)](const FutureView<T>& inResult) {
            detail::CompleteWith<Next>(*next, [&] { return function(inResult); });
        });
        return Future<Next>(std::make_shared<detail::Ownership>(next, detail::Ownership::kCancel, mOwnership));
    }

private:
    std::shared_ptr<const detail::Ownership> mOwnership;
};

template <class T>
class Promise
{
public:
    /// A promise and its future, whose continuations run on the executor (the default one for null).
    static std::pair<Promise, Future<T>> Create(threads::AsyncExecutorPtr inExecutor)
    {
        auto state = std::make_shared<detail::State>(std::move(inExecutor));
        return {Promise(state), Future<T>(std::make_shared<detail::Ownership>(state, detail::Ownership::kCancel))};
    }

    void SetValue(T inValue) const { mState->SetValue(std::make_shared<const T>(std::move(inValue))); }
    void SetException(const config::vela_exception& inFailure) const
    {
        mState->SetFailure(std::make_exception_ptr(inFailure));
    }

private:
    explicit Promise(std::shared_ptr<detail::State> inState) : mState(std::move(inState)) {}

    std::shared_ptr<detail::State> mState;
};

template <class T>
Future<T> MakeFailedFuture(const config::vela_exception& inFailure)
{
    auto [promise, future] = Promise<T>::Create(nullptr);
    promise.SetException(inFailure);
    return future;
}

/// Schedules `inTask(CancellationHandle)` and answers the future of its result.
template <class Function, class T = std::invoke_result_t<Function, const CancellationHandle&>>
Future<T> AsyncWithCancelAndExecutorAndContinuationExecutor(const threads::AsyncExecutorPtr& inExecutor,
                                                            threads::AsyncExecutorPtr inContinuationExecutor,
                                                            Function inTask)
{
    auto state = std::make_shared<detail::State>(std::move(inContinuationExecutor));
    auto ownership = std::make_shared<detail::Ownership>(state, detail::Ownership::kLetRun);
    inExecutor->Post([state, handle = CancellationHandle(ownership), task = std::move(inTask)] {
        detail::CompleteWith<T>(*state, [&] { return task(handle); });
    });
    return Future<T>(std::move(ownership));
}

/// False when the deadline came first, or the future is empty.
template <class T>
bool WaitForUntypedUntil(const FutureView<T>& inFuture, std::chrono::steady_clock::time_point inDeadline)
{
    return inFuture && inFuture.GetState().WaitUntil(inDeadline);
}

} // namespace velacore::async
