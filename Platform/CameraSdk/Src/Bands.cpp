#include "Bands.h"

#include "velacore/Immortal.h"
#include "velacore/Threads.h"

#include <condition_variable>

namespace VireoSDK {
namespace {

/// A band should stay in the processor's cache, and yet be tall beside the rows that it shares with its neighbours.
constexpr int kSamplesPerBand = 1 << 16;
constexpr int kFewestRowsPerBand = 16;

struct Pool
{
    velacore::threads::AsyncExecutorPtr mExecutor = velacore::threads::CreateCPUBoundExecutor();
    int mThreads = static_cast<int>(velacore::threads::CountUsableCores());
};

/// Shared with the workers, some of which start only when the picture is long done and find no band.
class Picture
{
public:
    Picture(int inHeight, int inBandRows, const std::function<bool(Rows)>& inWork)
        : mHeight(inHeight), mBandRows(inBandRows), mWork(inWork)
    {
    }

    void WorkOnBands()
    {
        std::unique_lock lock(mMutex);
        while (mNextRow < mHeight && !mFailed)
        {
            const Rows band = Rows{mNextRow, mNextRow + mBandRows}.LimitTo(mHeight);
            mNextRow = band.mEnd;
            ++mRunning;
            lock.unlock();
            const bool done = Run(band);
            lock.lock();
            mFailed = mFailed || !done;
            --mRunning;
        }
        mChanged.notify_one();
    }

    void Fail(std::exception_ptr inException)
    {
        const std::lock_guard lock(mMutex);
        mFailed = true;
        mException = std::move(inException);
    }

    bool Finish()
    {
        WorkOnBands();
        std::unique_lock lock(mMutex);
        mChanged.wait(lock, [&] { return mRunning == 0; });
        if (mException)
            std::rethrow_exception(std::move(mException));
        return !mFailed;
    }

private:
    bool Run(Rows inBand)
    {
        try
        {
            return mWork(inBand);
        }
        catch (...)
        {
            Fail(std::current_exception());
            return false;
        }
    }

    const int mHeight;
    const int mBandRows;
    const std::function<bool(Rows)>& mWork;

    std::mutex mMutex;
    std::condition_variable mChanged;
    int mNextRow = 0;
    int mRunning = 0;
    bool mFailed = false;
    std::exception_ptr mException;
};

} // namespace

bool ForEachBand(int inHeight, int inSamplesPerRow, const std::function<bool(Rows)>& inWork)
{
    const int bandRows = std::max(kFewestRowsPerBand, kSamplesPerBand / inSamplesPerRow);
    if (inHeight <= bandRows)
        return inWork({0, inHeight});

    const Pool& pool = velacore::Immortal<Pool>();
    const auto picture = std::make_shared<Picture>(inHeight, bandRows, inWork);
    try
    {
        for (int worker = 0; worker < std::min(pool.mThreads - 1, inHeight / bandRows); ++worker)
            pool.mExecutor->Post([picture] { picture->WorkOnBands(); });
    }
    catch (...)
    {
        // The workers that were posted are using the caller's memory already.
        picture->Fail(std::current_exception());
    }
    return picture->Finish();
}

} // namespace VireoSDK
