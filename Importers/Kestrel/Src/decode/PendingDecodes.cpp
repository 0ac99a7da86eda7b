/*
 * Follows each request from the claim to start it, through its pending future, to its removal. A
 * claim marks the identifier, Fulfil trades the mark for a future under one lock, and Erase or one
 * of the takes moves the future out again. A single mutex guards both the marks and the table.
 */
#include "PendingDecodes.h"

#include <utility>

namespace Kestrel {

PendingDecodes::Claim::Claim(PendingDecodes& ioPending, const RequestIdentifier& inIdentifier)
    : mIdentifier(inIdentifier)
{
    FrameFuture completed; // Goes after the lock.
    const std::lock_guard lock(ioPending.mPendingMutex);

    if (const FrameFuture* entry = ioPending.mPendingDecodes.Find(inIdentifier))
    {
        // A completed request only awaits its auto-clean, and must not swallow a new one.
        if (!entry->IsReady())
            return;
        completed = ioPending.mPendingDecodes.Take(inIdentifier);
    }
    // When another thread holds the mark, mOwner stays null, and the destructor then leaves that
    // thread's mark alone.
    if (ioPending.mClaimed.insert(inIdentifier).second)
        mOwner = &ioPending;
}

PendingDecodes::Claim::~Claim()
{
    if (!mOwner)
        return;
    const std::lock_guard lock(mOwner->mPendingMutex);
    mOwner->mClaimed.erase(mIdentifier);
}

// Only for a claim that tests true, and only once, as it uses mOwner and then gives it up.
std::size_t PendingDecodes::Claim::Fulfil(FrameFuture inFuture)
{
    PendingDecodes& pending = *mOwner;
    FrameFuture replaced; // Goes after the lock.
    const std::lock_guard lock(pending.mPendingMutex);
    replaced = pending.mPendingDecodes.Put(mIdentifier, std::move(inFuture));
    pending.mClaimed.erase(mIdentifier);
    mOwner = nullptr;
    return pending.mPendingDecodes.Size();
}

FrameFuture PendingDecodes::Take(const RequestIdentifier& inIdentifier)
{
    const std::lock_guard lock(mPendingMutex);
    return mPendingDecodes.Take(inIdentifier);
}

RequestTable PendingDecodes::TakeAll()
{
    const std::lock_guard lock(mPendingMutex);
    return std::exchange(mPendingDecodes, {});
}

std::optional<std::size_t> PendingDecodes::Erase(const RequestIdentifier& inIdentifier,
                                                 const FrameFutureView& inCompleted)
{
    FrameFuture completed; // Goes after the lock.
    const std::lock_guard lock(mPendingMutex);

    const FrameFuture* entry = mPendingDecodes.Find(inIdentifier);
    // The identifier may by now belong to a newer request, whose future must stay.
    if (!entry || entry->GetView() != inCompleted)
        return std::nullopt;
    completed = mPendingDecodes.Take(inIdentifier);
    return mPendingDecodes.Size();
}

} // namespace Kestrel
