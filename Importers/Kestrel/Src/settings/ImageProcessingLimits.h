#pragma once

#include "HostApi/TextField.h"

#include <cstdint>
#include <optional>

namespace Kestrel {

template <class T>
struct Range
{
    T mMinimum;
    T mMaximum;
    T mDefault;

    /// NaN gives the minimum.
    T Clamp(T inValue) const { return std::max(mMinimum, std::min(inValue, mMaximum)); }
};

/// The labels of a setting that is chosen from a list, and the codes that go into the record.
struct ChoiceList
{
    static constexpr int kCapacity = 25;

    int mCount;
    TextField<256> mLabels[kCapacity];
    std::int32_t mCodes[kCapacity];
    std::int32_t mDefaultCode;

    std::optional<int> IndexOf(std::int32_t inCode) const;
    /// Nothing for an index outside the list.
    std::optional<std::int32_t> CodeAt(std::int64_t inIndex) const;
};

/// What the dialog offers for each setting.
struct ImageProcessingLimits
{
    Range<float> mKelvin;
    Range<float> mTint;
    Range<float> mExposure;
    Range<float> mRGBGain;
    Range<float> mSaturation;
    Range<float> mContrast;
    Range<float> mBrightness;
    Range<float> mHRX;
    Range<float> mShadow;
    Range<float> mFLEX;
    Range<float> mLift;
    Range<float> mGamma;
    Range<float> mGain;
    int mISOCount;
    std::uint32_t mISOValues[29];
    ChoiceList mGammaCurves;
    ChoiceList mColorSpaces;
    Range<std::uint32_t> mPDlogBlack;
    Range<std::uint32_t> mPDlogWhite;
    Range<float> mPDlogGamma;
    ChoiceList mPipelines;
    ChoiceList mRollOffs;
    ChoiceList mToneMaps;
    Range<float> mVPP2Exposure;
    Range<std::uint32_t> mVPP2Level;
    Range<float> mCDLSlope;
    Range<float> mCDLOffset;
    Range<float> mCDLPower;
};
static_assert(sizeof(ImageProcessingLimits) == 32'912);

ImageProcessingLimits BuildImageProcessingLimits();

} // namespace Kestrel
