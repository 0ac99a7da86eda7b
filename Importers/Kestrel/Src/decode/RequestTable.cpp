/*
 * Keeps futures in a hash table with linear probing: a search starts at the identifier's home slot
 * and walks on, wrapping at the end, until it meets the identifier or a free slot. That works only
 * while no free slot lies between an entry and its home, which Vacate restores after a removal. It
 * ends only because Put grows the array before more than half of it is used. An empty future alone
 * marks a slot as free; an identifier left behind in it means nothing.
 */
#include "RequestTable.h"

#include <algorithm>
#include <utility>

namespace Kestrel {
namespace {

// Has to be a power of two, since slots are picked by masking with the size less one; Grow's
// doubling keeps it so.
constexpr std::size_t kFirstSlots = 16;

} // namespace

// A defaulted move would copy the count, and leave the other table claiming entries in an empty
// array.
RequestTable::RequestTable(RequestTable&& ioOther) noexcept
    : mSlots(std::exchange(ioOther.mSlots, {})), mCount(std::exchange(ioOther.mCount, 0))
{
}

RequestTable& RequestTable::operator=(RequestTable&& ioOther) noexcept
{
    // Going through a local lets a move onto itself keep its entries, and drops the old ones when
    // the function ends.
    RequestTable taken(std::move(ioOther));
    std::swap(mSlots, taken.mSlots);
    std::swap(mCount, taken.mCount);
    return *this;
}

const FrameFuture* RequestTable::Find(const RequestIdentifier& inIdentifier) const
{
    // A table without entries may have no slots at all, and then there is nothing for Search to
    // index.
    if (mCount == 0)
        return nullptr;
    const Slot& slot = mSlots[Search(inIdentifier)];
    return slot.mFuture ? &slot.mFuture : nullptr;
}

FrameFuture RequestTable::Put(const RequestIdentifier& inIdentifier, FrameFuture inFuture)
{
    if (!inFuture)
        return Take(inIdentifier);
    // With 16 slots the eighth entry still fits (8 * 2 = 16), and the ninth doubles the array to
    // 32 first. Growing moves the slots, so it comes before the reference is taken, and a pointer
    // from Find does not outlast it.
    if ((mCount + 1) * 2 > mSlots.size())
        Grow();
    Slot& slot = mSlots[Search(inIdentifier)];
    if (!slot.mFuture)
    {
        slot.mIdentifier = inIdentifier;
        ++mCount;
    }
    return std::exchange(slot.mFuture, std::move(inFuture));
}

FrameFuture RequestTable::Take(const RequestIdentifier& inIdentifier)
{
    if (mCount == 0)
        return {};
    const std::size_t slot = Search(inIdentifier);
    FrameFuture taken = std::exchange(mSlots[slot].mFuture, {});
    // When the search ended at a free slot there was no entry, and the count must stay as it is.
    if (taken)
        Vacate(slot);
    return taken;
}

std::size_t RequestTable::Home(const RequestIdentifier& inIdentifier) const
{
    // An identifier is itself a hash of its request.
    return std::hash<RequestIdentifier>()(inIdentifier) & (mSlots.size() - 1);
}

std::size_t RequestTable::Search(const RequestIdentifier& inIdentifier) const
{
    const std::size_t mask = mSlots.size() - 1;
    std::size_t slot = Home(inIdentifier);
    while (mSlots[slot].mFuture && mSlots[slot].mIdentifier != inIdentifier)
        slot = (slot + 1) & mask;
    return slot;
}

void RequestTable::Vacate(std::size_t inSlot)
{
    const std::size_t mask = mSlots.size() - 1;
    std::size_t hole = inSlot;
    for (std::size_t next = (hole + 1) & mask; mSlots[next].mFuture; next = (next + 1) & mask)
    {
        // An entry that a search reaches only by passing the hole moves into it; one whose home is after it stays.
        const std::size_t fromHome = (next - Home(mSlots[next].mIdentifier)) & mask;
        // Distances are masked so that they hold across the wrap. With 16 slots, a hole at 15 and
        // an entry at 0 whose home is 14, the entry is 2 from home and 1 from the hole, so it
        // moves; with home 0 it is 0 from home, and stays.
        if (fromHome >= ((next - hole) & mask))
        {
            mSlots[hole] = std::move(mSlots[next]);
            mSlots[next].mFuture = {};
            hole = next;
        }
    }
    --mCount;
}

void RequestTable::Grow()
{
    // The mask changes with the size, so entries cannot keep their places: each is searched for
    // afresh in the new array. The count does not change.
    std::vector<Slot> entries = std::exchange(mSlots, std::vector<Slot>(std::max(kFirstSlots, mSlots.size() * 2)));
    for (Slot& entry : entries)
        if (entry.mFuture)
            mSlots[Search(entry.mIdentifier)] = std::move(entry);
}

} // namespace Kestrel
