#pragma once

#include "Lanes.h"

#include <vector>

namespace VireoSDK {

/// A cube of colours, red running fastest. Those of a LUT lie in 0 to 1; a table on its way to one may lie beyond.
struct Lattice
{
    /// Tetrahedral interpolation. The pixels must lie in 0 to 1.
    Pixels Apply(const Pixels& inPixels) const;

    int mSize = 0;              ///< Nodes along an edge, at least 2.
    std::vector<Floats> mNodes; ///< Red, green, blue and an unused lane.
};

inline Pixels Lattice::Apply(const Pixels& inPixels) const
{
    const auto size = static_cast<float>(mSize);
    const auto cellOf = [&](Floats inPlace) { return ToFloats(Truncate(Min(inPlace, Splat(size - 2)))); };
    const Pixels place = inPixels * Splat(size - 1);
    const Pixels cell = {cellOf(place.mRed), cellOf(place.mGreen), cellOf(place.mBlue)};
    const Pixels inside = place - cell;

    // The tetrahedron leads from the cell's first corner to its last, along the axes in the order of their share.
    const Floats most = inside.GetHighest();
    const Floats least = inside.GetLowest();
    const Floats middle = inside.mRed + inside.mGreen + inside.mBlue - most - least;
    const Pixels step = {Splat(1), Splat(size), Splat(size * size)};
    const Floats firstStep = inside.mRed == most ? step.mRed : inside.mGreen == most ? step.mGreen : step.mBlue;
    const Floats lastStep = inside.mBlue == least ? step.mBlue : inside.mGreen == least ? step.mGreen : step.mRed;

    const Floats first = cell.mRed + cell.mGreen * step.mGreen + cell.mBlue * step.mBlue;
    const Floats last = first + step.mRed + step.mGreen + step.mBlue;
    const Ints corners[] = {Truncate(first), Truncate(first + firstStep), Truncate(last - lastStep), Truncate(last)};
    const Floats weights[] = {1 - most, most - middle, middle - least, least};

    const auto interpolate = [&, nodes = mNodes.data()](int inLane) {
        const auto share = [&](int inCorner) { return nodes[corners[inCorner][inLane]] * weights[inCorner][inLane]; };
        return (share(0) + share(1)) + (share(2) + share(3));
    };
    const auto channels = Transpose({interpolate(0), interpolate(1), interpolate(2), interpolate(3)});
    return {channels[kRed], channels[kGreen], channels[kBlue]};
}

} // namespace VireoSDK
