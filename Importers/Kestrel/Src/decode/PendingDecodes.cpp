#include "PendingDecodes.h"

#include <utility>

namespace Kestrel {

PendingDecodes::Claim::Claim(PendingDecodes& ioPending, const RequestIdentifier& inIdentifier)
    : mIdentifier(inIdentifier)
{
    Map::node_type completed; // Goes after the lock.
    const std::lock_guard lock(ioPending.mPendingMutex);

    if (const auto entry = ioPending.mPendingDecodes.find(inIdentifier); entry != ioPending.mPendingDecodes.end())
    {
        // A completed request only awaits its auto-clean, and must not swallow a new one.
        if (!entry->second.IsReady())
            return;
        completed = ioPending.mPendingDecodes.extract(entry);
    }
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

std::size_t PendingDecodes::Claim::Fulfil(FrameFuture inFuture)
{
    PendingDecodes& pending = *mOwner;
    const std::lock_guard lock(pending.mPendingMutex);
    pending.mPendingDecodes[mIdentifier] = std::move(inFuture);
    pending.mClaimed.erase(mIdentifier);
    mOwner = nullptr;
    return pending.mPendingDecodes.size();
}

FrameFuture PendingDecodes::Take(const RequestIdentifier& inIdentifier)
{
    const std::lock_guard lock(mPendingMutex);
    auto entry = mPendingDecodes.extract(inIdentifier);
    return entry ? std::move(entry.mapped()) : FrameFuture();
}

PendingDecodes::Map PendingDecodes::TakeAll()
{
    const std::lock_guard lock(mPendingMutex);
    return std::exchange(mPendingDecodes, {});
}

std::optional<std::size_t> PendingDecodes::Erase(const RequestIdentifier& inIdentifier,
                                                 const FrameFutureView& inCompleted)
{
    Map::node_type completed; // Goes after the lock.
    const std::lock_guard lock(mPendingMutex);

    const auto entry = mPendingDecodes.find(inIdentifier);
    if (entry == mPendingDecodes.end() || entry->second.GetView() != inCompleted)
        return std::nullopt;
    completed = mPendingDecodes.extract(entry);
    return mPendingDecodes.size();
}

} // namespace Kestrel
