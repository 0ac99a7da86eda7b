#pragma once

#include "ClipFile.h"
#include "Planes.h"

namespace R3DSDK {

/// By how much the mode divides the clip's sides; 0 for an unknown mode.
int GetDivisor(SdkDecodeMode inMode);

/// Reduces the sensor to one pixel for each square of samples.
class Binner
{
public:
    /// The mean codes of each colour in one row of squares, whose side is even. Nothing when the clip cannot be read.
    /// The row lasts until the next call.
    std::optional<PixelRow> Bin(const Exposure& inExposure, int inSide, int inRow);

private:
    std::vector<SensorSample> mSamples;
    std::vector<std::int32_t> mSums;
    Planes mMeans;
};

} // namespace R3DSDK
