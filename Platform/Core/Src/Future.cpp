#include "velacore/Future.h"

namespace velacore::async {

threads::AsyncExecutorPtr GetDefaultExecutor()
{
    return threads::GetIOBoundExecutor();
}

namespace detail {
namespace {

Result ResultOf(const std::exception_ptr& inFailure)
{
    try
    {
        std::rethrow_exception(inFailure);
    }
    catch (const config::vela_exception& exception)
    {
        return exception.GetResult();
    }
    catch (...)
    {
        return kResultFailed;
    }
}

} // namespace

State::State(threads::AsyncExecutorPtr inExecutor)
    : mExecutor(inExecutor ? std::move(inExecutor) : GetDefaultExecutor())
{
}

void State::SetFailure(const std::exception_ptr& inFailure)
{
    Complete(nullptr, inFailure, ResultOf(inFailure));
}

void State::Cancel()
{
    // Scrubbing cancels all the time, so the exception is made only for somebody who asks for the value.
    Complete(nullptr, nullptr, kResultFutureCancelled);
}

void State::Complete(std::shared_ptr<const void> inValue, std::exception_ptr inFailure, Result inResult)
{
    std::vector<threads::Task> observers;
    {
        const std::lock_guard lock(mMutex);
        if (mReady)
            return;
        mValue = std::move(inValue);
        mFailure = std::move(inFailure);
        mResult = inResult;
        mReady = true;
        observers.swap(mObservers);
    }
    mBecameReady.notify_all();
    for (const threads::Task& observer : observers)
        observer();
}

bool State::WaitUntil(std::chrono::steady_clock::time_point inDeadline)
{
    std::unique_lock lock(mMutex);
    return mBecameReady.wait_until(lock, inDeadline, [this] { return IsReady(); });
}

const void* State::GetValue() const
{
    VELA_THROW_IF(!mReady, "The future is not ready");
    if (mFailure)
        std::rethrow_exception(mFailure);
    if (!mValue)
        throw FutureIsCancelledException();
    return mValue.get();
}

void State::CallWhenReady(threads::Task inObserver)
{
    {
        const std::lock_guard lock(mMutex);
        if (!mReady)
        {
            mObservers.push_back(std::move(inObserver));
            return;
        }
    }
    inObserver();
}

void State::CallOnFailure(std::function<void(Result)> inHandler)
{
    CallWhenReady([this, handler = std::move(inHandler)] {
        if (!mValue)
            handler(mResult);
    });
}

void State::ContinueOnExecutor(threads::Task inContinuation)
{
    CallWhenReady([this, continuation = std::move(inContinuation)]() mutable {
        // Already there, it goes on at once: a finished frame must not wait behind every decode that is queued.
        if (mExecutor->IsCurrent())
            continuation();
        else
            mExecutor->Post(std::move(continuation));
    });
}

} // namespace detail
} // namespace velacore::async
