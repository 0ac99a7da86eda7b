#pragma once

#include "Binning.h"
#include "Grade.h"

namespace VireoSDK {

/// Turns sensor data into balanced light. It holds the memory for that, and serves one thread.
class Demosaicer
{
public:
    /// Fills `outLight` with rows of the picture whose sides are the sensor's over the divisor. False when the clip
    /// cannot be read.
    bool Run(const Exposure& inExposure, int inDivisor, Rows inRows, Balance inBalance, Planes& outLight);

private:
    bool Reduce(const Exposure& inExposure, int inDivisor, Rows inRows, Balance inBalance, Planes& outLight);
    bool ReadSamples(const Exposure& inExposure, Rows inRows);
    void ToLight(const Exposure& inExposure, int inRow, Balance inBalance);
    void FindDifferences(int inWidth, int inRow, Balance inBalance);
    void FindDifferencesPastOddEnd(int inWidth, int inRow);
    void Interpolate(int inRow, Balance inBalance, Planes& outLight);
    Floats GetHighestExcess(int inRow, int inColumn);

    Binner mBinner;
    PageAlignedVector<SensorSample> mSamples; ///< Read into on a page, as the clip keeps them.
    int mFirstStoredRow = 0;                  ///< The row of the sensor that the samples begin with.
    std::array<Plane, 2> mMosaic;             ///< Limited light, at the even columns and at the odd ones.
    Plane mExcess;                            ///< What each sample held above the limit, when the balance recovers it.
    Plane mDifferences; ///< Red or blue less green at the red and blue samples alone, so at half the columns.
    Plane mGreen;       ///< Green at the red and blue samples, as the differences are; the mosaic holds the rest.
};

} // namespace VireoSDK
