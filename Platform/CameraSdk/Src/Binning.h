#pragma once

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
    /// The mean codes of each colour in one row of squares, whose side is even, each code held to the ceiling of its
    /// colour first. Nothing when the clip cannot be read. The row lasts until the next call.
    std::optional<PixelRow> Bin(const Exposure& inExposure, int inSide, int inRow,
                                const Ceilings& inCeilings = kNoCeilings);
    /// The same samples under other ceilings, without reading them again. The row lasts as long as that of `Bin`.
    PixelRow BinAgain(const Ceilings& inCeilings = kNoCeilings);

private:
    PixelRow Average(const Ceilings& inCeilings, int inRow);

    std::vector<SensorSample> mSamples;
    std::vector<std::int32_t> mSums;
    Planes mMeans;
    int mWidth = 0;
    int mSide = 0;
};

} // namespace R3DSDK
