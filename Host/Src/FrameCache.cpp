/*
 * Keeps frames in a list, oldest first, with a running total of their bytes, both guarded by one
 * mutex. Add makes room by dropping entries from the front and then wakes the waiters; Take sleeps
 * until its key turns up and removes that entry. Find and MoveOut take no lock themselves, so
 * their callers must hold it.
 */
#include "Host/FrameCache.h"

#include "Media/Pellucid.h"
#include "velacore/Immortal.h"

#include <algorithm>

namespace Host {
namespace {

std::size_t CountBytes(const HC::VideoFrameRef& inFrame)
{
    return PD::QueryInterface<PD::IVideoFrameMemoryAccess>(inFrame)->GetMemorySize();
}

} // namespace

// Removed entries are declared before the lock, so that their memory is given back after it.

void FrameCache::Add(FrameKey inKey, HC::VideoFrameRef inFrame)
{
    const std::size_t bytes = CountBytes(inFrame);
    Entries removed;
    const std::lock_guard lock(mMutex);

    // An equal key goes first, so that its bytes do not push out other frames.
    if (const auto same = Find(inKey); same != mEntries.end())
        MoveOut(same, removed);
    // With a limit of 100 and two frames of 40 held, a third of 40 drops one: 80 + 40 is too much,
    // 40 + 40 fits. The test for an empty list ends the loop for a frame above the limit.
    while (!mEntries.empty() && mBytes + bytes > mByteLimit)
        MoveOut(mEntries.begin(), removed);

    mEntries.push_back({std::move(inKey), std::move(inFrame), bytes});
    mBytes += bytes;
    // Waiters may want different keys, so waking just one could wake the wrong one.
    mAdded.notify_all();
}

HC::VideoFrameRef FrameCache::Take(const FrameKey& inKey, std::chrono::milliseconds inPatience)
{
    Entries removed;
    std::unique_lock lock(mMutex);
    if (!mAdded.wait_for(lock, inPatience, [&] { return Find(inKey) != mEntries.end(); }))
        return nullptr;

    MoveOut(Find(inKey), removed);
    return removed.front().mFrame;
}

void FrameCache::Clear()
{
    Entries removed;
    const std::lock_guard lock(mMutex);
    removed.swap(mEntries);
    mBytes = 0;
}

std::size_t FrameCache::CountFrames() const
{
    const std::lock_guard lock(mMutex);
    return mEntries.size();
}

std::size_t FrameCache::CountRoomFor(const HC::VideoFrameRef& inFrame) const
{
    return std::max<std::size_t>(1, mByteLimit / CountBytes(inFrame));
}

FrameCache::Entries::iterator FrameCache::Find(const FrameKey& inKey)
{
    return std::ranges::find(mEntries, inKey, &Entry::mKey);
}

void FrameCache::MoveOut(Entries::iterator inEntry, Entries& ioRemoved)
{
    mBytes -= inEntry->mBytes;
    ioRemoved.splice(ioRemoved.end(), mEntries, inEntry);
}

FrameCache& GetFrameCache()
{
    return velacore::Immortal<FrameCache>();
}

} // namespace Host
