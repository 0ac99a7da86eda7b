#pragma once

#include "DecodeParams.h"

#include <vector>

namespace Kestrel {

/// Futures by request identifier, in one array that is searched from an identifier's own slot onwards. The host may
/// cancel a request made thousands of requests before, whose memory has long left the processor's cache: here that
/// costs a line or two of the array, where a map of linked nodes reads the node before, the node and the node after.
/// An entry always holds a future. Not safe for use on two threads at once.
class RequestTable
{
public:
    RequestTable() = default;
    /// Leaves the other table empty.
    RequestTable(RequestTable&& ioOther) noexcept;
    RequestTable& operator=(RequestTable&& ioOther) noexcept;

    /// Null when the identifier has no entry.
    const FrameFuture* Find(const RequestIdentifier& inIdentifier) const;

    /// Gives the identifier this future, or no entry for an empty one. Answers the future that it had.
    FrameFuture Put(const RequestIdentifier& inIdentifier, FrameFuture inFuture);

    /// Empty when the identifier has no entry.
    FrameFuture Take(const RequestIdentifier& inIdentifier);

    std::size_t Size() const { return mCount; }

private:
    struct Slot
    {
        RequestIdentifier mIdentifier;
        FrameFuture mFuture; ///< Empty in a free slot.
    };

    std::size_t Home(const RequestIdentifier& inIdentifier) const;
    /// The identifier's slot, or the free one where its search ends. The table has a free slot.
    std::size_t Search(const RequestIdentifier& inIdentifier) const;
    /// Frees a slot, and moves up the entries after it that would no longer be found.
    void Vacate(std::size_t inSlot);
    void Grow();

    std::vector<Slot> mSlots; ///< A power of two of them, at most half in use; or none.
    std::size_t mCount = 0;
};

} // namespace Kestrel
