#pragma once

#include "RequestTable.h"

#include <unordered_set>

namespace Kestrel {

/// The futures of an asynchronous importer's requests, at most one for each identifier. For any thread.
/// Dropping a future cancels its decode, so those that are taken out are dropped by the caller, outside the mutex.
class PendingDecodes
{
public:
    /// The sole right to start a request, held while its future is made. Were two threads to reach the coordinator
    /// with one request, the loser's dropped future would abort the only job.
    class Claim
    {
    public:
        /// False when the request is pending, or another thread is starting it.
        explicit operator bool() const { return mOwner != nullptr; }

        /// Makes the request pending. Answers how many now are.
        std::size_t Fulfil(FrameFuture inFuture);

        Claim(PendingDecodes& ioPending, const RequestIdentifier& inIdentifier);
        Claim(const Claim&) = delete;
        ~Claim();

    private:
        PendingDecodes* mOwner = nullptr;
        RequestIdentifier mIdentifier;
    };

    /// Empty when the request is not pending.
    FrameFuture Take(const RequestIdentifier& inIdentifier);
    RequestTable TakeAll();

    /// Erases the request if it is still this completed future's. Answers how many are left when it was.
    std::optional<std::size_t> Erase(const RequestIdentifier& inIdentifier, const FrameFutureView& inCompleted);

private:
    std::mutex mPendingMutex;
    RequestTable mPendingDecodes;
    std::unordered_set<RequestIdentifier> mClaimed;
};

} // namespace Kestrel
