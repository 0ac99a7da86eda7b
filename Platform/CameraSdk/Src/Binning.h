#pragma once

#include "Bands.h"
#include "ClipFile.h"
#include "Planes.h"

#include <limits>

namespace R3DSDK {

/// By how much the mode divides the clip's sides; 0 for an unknown mode.
int GetDivisor(SdkDecodeMode inMode);

/// For each colour, the highest code that a sample keeps.
using Ceilings = std::array<SensorSample, kChannels>;
inline constexpr SensorSample kNoCeiling = std::numeric_limits<SensorSample>::max();
inline constexpr Ceilings kNoCeilings = {kNoCeiling, kNoCeiling, kNoCeiling};

/// Reduces the sensor to one pixel for each square of samples.
class Binner
{
public:
    /// Reads the samples of these rows of squares, whose side is even, in one go. False when the clip cannot be read.
    bool Read(const Exposure& inExposure, int inSide, Rows inRows);
    /// The mean codes of each colour in one of the rows of squares read, each code held to the ceiling of its colour
    /// first. The row lasts until the next call.
    PixelRow Bin(int inRow, const Ceilings& inCeilings = kNoCeilings);
    /// The same samples under other ceilings. The row lasts as long as that of `Bin`.
    PixelRow BinAgain(const Ceilings& inCeilings = kNoCeilings);

private:
    PixelRow Average(const Ceilings& inCeilings, int inMeans);

    PageAlignedVector<SensorSample> mSamples; ///< Read into on a page, as the clip keeps them.
    std::vector<std::int32_t> mSums;
    Planes mMeans;
    Rows mRows;
    int mWidth = 0;
    int mSide = 0;
    int mRow = 0;
};

} // namespace R3DSDK
