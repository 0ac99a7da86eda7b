#pragma once

#include "HostApi/Types.h"

#include <array>

namespace Kestrel::Dialog {

/// How many pixels have each value of one channel.
struct HistogramSeries
{
    std::array<std::uint32_t, 256> mBins{};
    std::uint64_t mMaximum = 0;
};

struct HistogramData
{
    HistogramSeries mRed, mGreen, mBlue;

    void Reset() { *this = {}; }
    /// Counts a frame of 8-bit blue, green, red and a fourth byte. A null frame leaves every bin empty.
    void Compute(Frix inFrix);
};

/// The smaller of the two in each bin.
HistogramSeries IntersectHistograms(const HistogramSeries& inFirst, const HistogramSeries& inSecond);

} // namespace Kestrel::Dialog
