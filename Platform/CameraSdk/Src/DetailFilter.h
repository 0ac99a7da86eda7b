#pragma once

#include "Grade.h"
#include "Planes.h"

namespace VireoSDK {

/// Softens, sharpens and denoises: splits a picture into a blur and the rest, and scales the rest's brightness and
/// colour apart. It holds the memory for that, and serves one thread.
class DetailFilter
{
public:
    /// The rows that are needed above and below the one that is filtered.
    static constexpr int kReach = 2;
    static_assert(kReach <= Plane::kMirroredColumns, "the blur reads as far to the side");

    /// One row of a picture of that height. It lasts until the next call.
    PixelRow Run(Planes& inLight, int inRow, int inHeight, Detail inDetail);

private:
    Planes mRows;
};

} // namespace VireoSDK
