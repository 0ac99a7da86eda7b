#pragma once

// The record in which the host stores a clip's settings. Every byte of it is hashed into request identifiers and
// cache keys, so whoever makes one writes its reserved bytes as 0. One that comes from the host may hold anything.

#include "HostApi/TextField.h"
#include "HostApi/Types.h"

namespace KestrelClient {

enum ColorVersion : std::int32_t
{
    kColorVersion1 = 1,
    kColorVersion2 = 2,
    kColorVersionVPP2 = 3,
};

/// The two blends; from kHDRFirstTrack on, a single video track.
enum HDRMode : std::int32_t
{
    kHDRSimpleBlend = 0,
    kHDRSmoothMotion = 1,
    kHDRFirstTrack = 2,
};

/// The SDK's codes that the plug-in treats specially; the limits list them all.
enum ColorSpaceCode : std::int32_t
{
    kColorSpaceRec709 = 1,
    kColorSpaceVIREOspace = 2,
    kColorSpaceVIREOcolor = 3,
    kColorSpaceWideGamut = 15,
};

enum GammaCurveCode : std::int32_t
{
    kGammaVIREOspace = 2,
    kGammaVIREOgamma = 7,
    kGammaBT1886 = 15,
    kGammaSceneLog10 = 18,
};

/// The LUT path that stands for the LUT of the clip's own sidecar.
inline constexpr std::string_view kSidecarLutPath = "SideCarLut";

inline constexpr std::u16string_view kPresetAsShot = u"As Shot";
inline constexpr std::u16string_view kPresetCustom = u"Custom";

/// Five points, dark to bright, each an x followed by a y.
struct [[gnu::packed]] Curve
{
    static constexpr int kPoints = 5;

    float mValues[2 * kPoints];
};

struct [[gnu::packed]] ImageSettings
{
    std::int32_t mColorVersion;
    float mKelvin;
    float mTint;
    float mExposure;
    float mGainRed, mGainGreen, mGainBlue;
    float mSaturation;
    float mContrast;
    float mBrightness;
    float mHRX;
    std::uint32_t mISO;
    std::int32_t mGammaCurve;
    std::int32_t mColorSpace;
    std::uint32_t mPDlogBlack;
    std::uint32_t mPDlogWhite;
    float mPDlogGamma;
    Curve mLumaCurve;
    std::int32_t mDebayerDetail;
    std::int32_t mOLPFCompensation;
    std::int32_t mChromaDenoise;
    float mShadow;
    float mFLEX;
    Curve mRedCurve, mGreenCurve, mBlueCurve;
    float mLGGLiftRed, mLGGGammaRed, mLGGGainRed;
    float mLGGLiftGreen, mLGGGammaGreen, mLGGGainGreen;
    float mLGGLiftBlue, mLGGGammaBlue, mLGGGainBlue;
    std::uint8_t mTEB;
    std::uint8_t mReserved285[3];
    std::int32_t mImagePipeline;
    float mExposureAdjust;
    float mCDLSaturation;
    float mCDLSlopeRed, mCDLOffsetRed, mCDLPowerRed;
    float mCDLSlopeGreen, mCDLOffsetGreen, mCDLPowerGreen;
    float mCDLSlopeBlue, mCDLOffsetBlue, mCDLPowerBlue;
    std::uint64_t mLutHandle; ///< Means something only in the process that wrote it.
    std::uint8_t mLutEnabled;
    std::uint8_t mReserved345[3];
    std::int32_t mOutputToneMap;
    std::int32_t mHighlightRollOff;
    std::uint32_t mVPP2Level;
    std::uint8_t mReserved360[4];
    std::uint8_t mCDLEnabled;
    std::uint8_t mReserved365[3];
};
static_assert(sizeof(ImageSettings) == 368); // ImageSettingsFields.h pins every other field.
PIN_OFFSET(ImageSettings, mReserved285, 285);
PIN_OFFSET(ImageSettings, mReserved345, 345);
PIN_OFFSET(ImageSettings, mReserved360, 360);
PIN_OFFSET(ImageSettings, mReserved365, 365);

struct [[gnu::packed]] ImportOptions_V16
{
    static constexpr std::int32_t kCurrentVersion = 25;

    std::int32_t mVersion;
    std::int32_t mTimecodePreference;
    std::uint8_t mPreviewPixelFormat; ///< Not 0: the frame provider renders floats.
    ImageSettings mImageSettings;
    UTF16Field<64> mPresetName;
    std::uint8_t mReserved505;
    std::uint8_t mUseCameraOrientation;
    std::int32_t mHDRMode;
    float mHDRBlend;
    std::int32_t mTrackCount;
    std::int32_t mOriginalWidth;
    std::int32_t mOriginalHeight;
    TextField<1024> mLutPath;

    bool BlendsHDRTracks() const { return mHDRMode == kHDRSimpleBlend || mHDRMode == kHDRSmoothMotion; }
};
static_assert(sizeof(ImportOptions_V16) == 1551);
PIN_OFFSET(ImportOptions_V16, mTimecodePreference, 4);
PIN_OFFSET(ImportOptions_V16, mPreviewPixelFormat, 8);
PIN_OFFSET(ImportOptions_V16, mImageSettings, 9);
PIN_OFFSET(ImportOptions_V16, mPresetName, 377);
PIN_OFFSET(ImportOptions_V16, mReserved505, 505);
PIN_OFFSET(ImportOptions_V16, mUseCameraOrientation, 506);
PIN_OFFSET(ImportOptions_V16, mHDRMode, 507);
PIN_OFFSET(ImportOptions_V16, mHDRBlend, 511);
PIN_OFFSET(ImportOptions_V16, mTrackCount, 515);
PIN_OFFSET(ImportOptions_V16, mOriginalWidth, 519);
PIN_OFFSET(ImportOptions_V16, mOriginalHeight, 523);
PIN_OFFSET(ImportOptions_V16, mLutPath, 527);

} // namespace KestrelClient

namespace Kestrel {

using KestrelClient::ImageSettings;
using ImportOptions = KestrelClient::ImportOptions_V16;

/// A copy of the record that the host points to; all zero for null.
inline ImportOptions ReadImportOptions(const void* inRecord)
{
    return inRecord ? *static_cast<const ImportOptions*>(inRecord) : ImportOptions{};
}

} // namespace Kestrel
