#pragma once

#include "Bands.h"
#include "ClipFile.h"
#include "Planes.h"

#include <limits>

namespace VireoSDK {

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
    /// Red lies half a sample above and left of the middle of a square, and blue as far below and right of it, so that
    /// detail finer than the filter pattern would colour them apart; green lies in the middle. For each square of the
    /// row that `Bin` gave, in green codes: how much light of that green red lacks for its centre, and blue has over.
    /// The plain means are exact wherever each square of four of the pattern is even. It lasts as long as that row.
    const float* GetCentring();

private:
    PixelRow Average(const Ceilings& inCeilings, int inMeans);
    template <bool kCentres>
    void BinSquaresOfFour(const Ceilings& inCeilings, const PixelRow& outMeans);
    /// A row of the sensor, with the columns that mirroring puts beside it as far as a square of four looks. It lasts
    /// until the next call for a row of the same kind, even or odd.
    const SensorSample* MirrorAlong(int inRow);
    /// Four squares at a time are read whole, and the sums of the last may reach past the row; a vector before it
    /// holds the columns that mirroring puts there.
    int GetSumsPerRow() const;
    /// A row of the sensor, mirrored back into it.
    const SensorSample* GetSamples(int inRow) const;

    PageAlignedVector<SensorSample> mSamples; ///< Read into on a page, as the clip keeps them.
    std::vector<std::int32_t> mSums;
    std::array<std::vector<SensorSample>, 2> mMirrored; ///< An even row and an odd one.
    Plane mCentring;                                    ///< What red lacks.
    Planes mMeans;
    Rows mRead; ///< The sensor's rows in `mSamples`.
    int mWidth = 0;
    int mHeight = 0;
    int mSide = 0;
    int mRow = 0;
};

} // namespace VireoSDK
