#pragma once

#include <algorithm>
#include <functional>

namespace VireoSDK {

/// Rows of a picture, counted from the top; `mEnd` is the first that is not one of them.
struct Rows
{
    int GetCount() const { return mEnd - mFirst; }
    Rows Widen(int inMargin) const { return {mFirst - inMargin, mEnd + inMargin}; }
    Rows LimitTo(int inHeight) const { return {std::max(mFirst, 0), std::min(mEnd, inHeight)}; }

    int mFirst = 0;
    int mEnd = 0;
};

/// Shares a picture's rows, in bands, between the calling thread and the SDK's pool. The caller never waits for a
/// band that has not begun, so a busy pool only makes it slower. `inSamplesPerRow` says how much work a row is.
///
/// False when a band answered false; an exception from a band is thrown here. No band runs after the call.
bool ForEachBand(int inHeight, int inSamplesPerRow, const std::function<bool(Rows)>& inWork);

} // namespace VireoSDK
