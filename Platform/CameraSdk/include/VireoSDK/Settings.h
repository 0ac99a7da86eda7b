#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// A checked identifier of a loaded LUT. 0, and a handle from another process, mean no LUT.
using SdkLutHandle = std::uint64_t;

/// Five points, dark to bright, each an x followed by a y.
using SdkCurve = std::array<float, 10>;
inline constexpr SdkCurve kSdkIdentityCurve = {0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1, 1};

/// How a frame is developed. A new record holds the SDK's initial values.
struct SdkImageProcessingSettings
{
    std::uint32_t mStructVersion = 5;
    std::uint32_t mStructSize = 400;
    std::uint32_t mReserved0 = 0;
    std::int32_t mColorVersion = 3; ///< 1 and 2: Legacy. 3: VPP2.
    float mKelvin = 5600;
    float mTint = 0;
    float mExposure = 0;
    float mGainRed = 1;
    float mGainGreen = 1;
    float mGainBlue = 1;
    float mSaturation = 1;
    float mContrast = 0;
    float mBrightness = 0;
    float mHRX = 0;
    std::uint64_t mISO = 800;
    std::int32_t mGammaCurve = 15;
    std::int32_t mColorSpace = 1;
    std::uint64_t mPDlogBlack = 95;
    std::uint64_t mPDlogWhite = 685;
    float mPDlogGamma = 0.6f;
    SdkCurve mLumaCurve = kSdkIdentityCurve;
    std::int32_t mDebayerDetail = 2;
    std::int32_t mOLPFCompensation = 0;
    std::int32_t mChromaDenoise = 0;
    std::uint8_t mTEB = 0;
    std::uint8_t mReserved1[7] = {};
    float mShadow = 0;
    float mFLEX = 0;
    SdkCurve mRedCurve = kSdkIdentityCurve;
    SdkCurve mGreenCurve = kSdkIdentityCurve;
    SdkCurve mBlueCurve = kSdkIdentityCurve;
    float mLGGLiftRed = 0, mLGGGammaRed = 1, mLGGGainRed = 1;
    float mLGGLiftGreen = 0, mLGGGammaGreen = 1, mLGGGainGreen = 1;
    float mLGGLiftBlue = 0, mLGGGammaBlue = 1, mLGGGainBlue = 1;
    std::int32_t mImagePipeline = 1;
    float mExposureAdjust = 0;
    float mCDLSaturation = 1;
    float mCDLSlopeRed = 1, mCDLOffsetRed = 0, mCDLPowerRed = 1;
    float mCDLSlopeGreen = 1, mCDLOffsetGreen = 0, mCDLPowerGreen = 1;
    float mCDLSlopeBlue = 1, mCDLOffsetBlue = 0, mCDLPowerBlue = 1;
    std::uint8_t mCDLEnabled = 0;
    std::uint8_t mReserved2[3] = {};
    SdkLutHandle mLutHandle = 0;
    std::uint8_t mLutEnabled = 0;
    std::uint8_t mReserved3[3] = {};
    std::int32_t mOutputToneMap = 1;
    std::int32_t mHighlightRollOff = 3;
    std::uint32_t mVPP2Level = 10000;
    std::uint64_t mReserved4 = 0;
};

// The record travels to the host in the header of every raw frame.
static_assert(sizeof(SdkImageProcessingSettings) == 400);
static_assert(offsetof(SdkImageProcessingSettings, mColorVersion) == 12);
static_assert(offsetof(SdkImageProcessingSettings, mISO) == 56);
static_assert(offsetof(SdkImageProcessingSettings, mPDlogBlack) == 72);
static_assert(offsetof(SdkImageProcessingSettings, mLumaCurve) == 92);
static_assert(offsetof(SdkImageProcessingSettings, mTEB) == 144);
static_assert(offsetof(SdkImageProcessingSettings, mShadow) == 152);
static_assert(offsetof(SdkImageProcessingSettings, mLGGLiftRed) == 280);
static_assert(offsetof(SdkImageProcessingSettings, mImagePipeline) == 316);
static_assert(offsetof(SdkImageProcessingSettings, mCDLEnabled) == 364);
static_assert(offsetof(SdkImageProcessingSettings, mLutHandle) == 368);
static_assert(offsetof(SdkImageProcessingSettings, mOutputToneMap) == 380);

enum class SdkHdrBlendKind : std::uint32_t
{
    Simple = 0x48445253,       // 'HDRS'
    SmoothMotion = 0x4844524D, // 'HDRM'
};

/// How the two exposures of an HDR clip are blended.
struct SdkHdrProcessingSettings
{
    std::uint32_t mStructVersion = 1;
    std::uint32_t mStructSize = 16;
    SdkHdrBlendKind mBlendKind = SdkHdrBlendKind::Simple;
    float mBias = 0; ///< -1 to 1.
};
static_assert(sizeof(SdkHdrProcessingSettings) == 16);

namespace VireoSDK {

/// Brings every value into its range, NaN included. Gamma and colour-space codes, and the LUT, are left alone.
void LimitProcessingSettings(SdkImageProcessingSettings& ioSettings);

/// Loads a .cube file; 0 when it cannot be read. An unchanged file gives the same handle again. Versions are kept by
/// their last use within a budget of memory, and while something holds them; once one is let go its handle names no
/// LUT, and a decode or a sidecar save with it fails. No handle ever comes to name another LUT.
SdkLutHandle LoadLutFile(const char* inPath, int inFlags);

/// The bare file name of a LUT that a clip or its sidecar names so, else the full path; UTF-8, for the rest of the
/// process. Null for no LUT.
const char* GetLutName(SdkLutHandle inHandle);

} // namespace VireoSDK
