/*
 * Checks the limits that the importer offers for its image settings, and the copying of settings
 * from the SDK's structure. Lists of choices are compared as text, label and code together; ranges
 * are held against the SDK's own defaults and limiting function. The partial copies are checked
 * byte by byte, against a block that is put together from plain offsets.
 */
#include "ImageProcessingLimits.h"
#include "SettingsConversion.h"

#include "Support/Bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace Kestrel {
namespace {

using namespace Testing;

// Gives the list as "label=code" entries in their order, followed by the default code, as in
// "Low=0, Medium=1, default 1". Slots past mCount stay out of the text but are checked on the way:
// they must have an empty label and code 0.
std::string Describe(const ChoiceList& inList)
{
    std::string text;
    for (int slot = 0; slot < ChoiceList::kCapacity; ++slot)
    {
        const std::string entry = std::string(inList.mLabels[slot].Get()) + '=' + std::to_string(inList.mCodes[slot]);
        if (slot < inList.mCount)
            text += entry + ", ";
        else
            EXPECT_EQ(entry, "=0") << "unused slot " << slot;
    }
    return text + "default " + std::to_string(inList.mDefaultCode);
}

/// The codes are in users' stored records, where a slip would give a clip another look.
TEST(Limits, EachLabelHasItsCode)
{
    const ImageProcessingLimits limits = BuildImageProcessingLimits();
    EXPECT_EQ(
        Describe(limits.mGammaCurves),
        "VIREOgamma4=12, VIREOgamma3=11, VIREOgamma2=10, VIREOgamma=7, VIREOlogFilm=9, Linear=0, Rec.709=1, sRGB=8, "
        "HDR-2084=14, BT.1886=15, Scene Log 12=16, Scene Log 10=18, PDlog 685=4, PDlog 985=5, VIREOspace=2, "
        "VIREOlog=3, "
        "default 15");
    EXPECT_EQ(Describe(limits.mColorSpaces),
              "TALONcolor2=12, TALONcolor=9, VIREOcolor4=11, VIREOcolor3=8, VIREOcolor2=6, VIREOcolor=3, "
              "VireoWideGamutRGB=15, Rec.2020=13, DCI-P3=16, Rec.709=1, sRGB=4, ProPhoto RGB=17, Orvella 1998=5, "
              "CameraRGB=0, VIREOspace=2, default 1");
    EXPECT_EQ(Describe(limits.mPipelines), "Primary Raw Development=0, Full Graded Output=1, default 1");
    EXPECT_EQ(Describe(limits.mRollOffs), "Very Soft=4, Soft=3, Medium=2, Hard=1, None=0, default 3");
    EXPECT_EQ(Describe(limits.mToneMaps), "Low=0, Medium=1, High=2, None=3, default 1");
}

TEST(Limits, TheISOValuesRiseByThirdsOfAStop)
{
    const ImageProcessingLimits limits = BuildImageProcessingLimits();
    ASSERT_EQ(limits.mISOCount, 28);
    // Three times the base-2 logarithm counts thirds of a stop from 50: a value of 100 gives 3,
    // and index 27 lies at 50 * 2^9 = 25600. The tolerance leaves room for rounded values; 64
    // would give 1.07 where 1 is exact.
    for (int index = 0; index < limits.mISOCount; ++index)
        EXPECT_NEAR(3 * std::log2(limits.mISOValues[index] / 50.0), index, 0.15) << limits.mISOValues[index];
    // The slot after the last value is still inside the array and has to be zero.
    EXPECT_EQ(limits.mISOValues[28], 0u);
}

TEST(Limits, EachRangeStartsFromTheSdksValueAndIsWhollyAcceptedByIt)
{
    using Sdk = SdkImageProcessingSettings;
    const ImageProcessingLimits limits = BuildImageProcessingLimits();
    // Compares the default with that of a newly made SDK structure, then sends each end of the
    // range through the SDK's limiter. An end that comes back changed lies outside what the SDK
    // accepts.
    const auto check = [&](const auto& inRange, auto inField, const char* inName) {
        EXPECT_EQ(inRange.mDefault, Sdk().*inField) << inName;
        EXPECT_LT(inRange.mMinimum, inRange.mMaximum) << inName;
        for (const auto value : {inRange.mMinimum, inRange.mMaximum})
        {
            Sdk settings;
            settings.*inField = value;
            VireoSDK::LimitProcessingSettings(settings);
            EXPECT_EQ(settings.*inField, value) << inName;
        }
    };

// Passes the range's name on as text, so that a failure tells which of the ranges it is about.
#define CHECK_RANGE(range, field) check(limits.range, &Sdk::field, #range)
    CHECK_RANGE(mKelvin, mKelvin);
    CHECK_RANGE(mTint, mTint);
    CHECK_RANGE(mExposure, mExposure);
    // Where one range serves several channels, the red field stands for them all, here and in the
    // lift, gamma, gain and CDL ranges.
    CHECK_RANGE(mRGBGain, mGainRed);
    CHECK_RANGE(mSaturation, mSaturation);
    CHECK_RANGE(mContrast, mContrast);
    CHECK_RANGE(mBrightness, mBrightness);
    CHECK_RANGE(mHRX, mHRX);
    CHECK_RANGE(mShadow, mShadow);
    CHECK_RANGE(mFLEX, mFLEX);
    CHECK_RANGE(mLift, mLGGLiftRed);
    CHECK_RANGE(mGamma, mLGGGammaRed);
    CHECK_RANGE(mGain, mLGGGainRed);
    CHECK_RANGE(mPDlogBlack, mPDlogBlack);
    CHECK_RANGE(mPDlogWhite, mPDlogWhite);
    CHECK_RANGE(mPDlogGamma, mPDlogGamma);
    CHECK_RANGE(mVPP2Exposure, mExposureAdjust);
    CHECK_RANGE(mVPP2Level, mVPP2Level);
    CHECK_RANGE(mCDLSlope, mCDLSlopeRed);
    CHECK_RANGE(mCDLOffset, mCDLOffsetRed);
    CHECK_RANGE(mCDLPower, mCDLPowerRed);
#undef CHECK_RANGE
}

TEST(PartialCopies, MoveTheirOwnBytesAndNoOthers)
{
    const struct
    {
        void (*mCopy)(const SdkImageProcessingSettings&, ImageSettings&);
        std::size_t mFrom;
        std::size_t mTo;
        // The two blocks adjoin: the curves take bytes 160 to 279 of the source and 128 to 247 of
        // the target, and lift, gamma and gain follow at 280 and 248. A copy that is a byte too
        // long therefore runs into the other block.
        std::size_t mSize;
    } copies[] = {{CopyLiftGammaGainFromSDKSettings, 280, 248, 36}, {CopyCurvesFromSDKSettings, 160, 128, 120}};

    std::string source(sizeof(SdkImageProcessingSettings), '\0');
    // The bytes count up from 1 and repeat after 256, so a copy from a slightly wrong offset
    // brings other values.
    std::iota(source.begin(), source.end(), '\1');
    for (const auto& copy : copies)
    {
        // The target starts out filled with 0xAA, and the same fill is what must remain around the
        // copied bytes.
        std::string expected(sizeof(ImageSettings), '\xAA');
        auto block = Peek<ImageSettings>(expected, 0);
        copy.mCopy(Peek<SdkImageProcessingSettings>(source, 0), block);
        PokeBytes(expected, copy.mTo, source.substr(copy.mFrom, copy.mSize));
        EXPECT_SAME_BYTES(AsBytes(block), expected);
    }
}

} // namespace
} // namespace Kestrel
