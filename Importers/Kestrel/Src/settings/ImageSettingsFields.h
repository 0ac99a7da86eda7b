/*
 * Ties each field of the packed stored settings to its place in the SDK's record, so that
 * conversions can walk one table and copy bytes. The FIELD macro takes the real offsets and size
 * from the structs and hands them to PinField with the expected offsets, and a mismatch stops the
 * build. Rows ascend by stored offset but not by SDK offset: mTEB goes from 284 to 144.
 */
#pragma once

#include "ImportOptions.h"
#include "VireoSDK/Settings.h"

namespace Kestrel {

/// Where a setting lies in the stored block and in the SDK's record. Both are little-endian, so the three integers
/// that are wider in the SDK's record begin there with the same bytes.
struct ImageSettingsField
{
    std::size_t mOffset;
    std::size_t mSdkOffset;
    // The size in the stored block, also where the SDK's member is wider. mISO has 4 bytes here,
    // while the SDK's next field starts 8 bytes after it, so a copy towards the SDK leaves the
    // upper 4 untouched.
    std::size_t mSize;
};

// The offsets are template arguments because a static_assert cannot use function parameters, not
// even those of a consteval function.
template <std::size_t Offset, std::size_t PinnedOffset, std::size_t SdkOffset, std::size_t PinnedSdkOffset>
consteval ImageSettingsField PinField(std::size_t inSize)
{
    static_assert(Offset == PinnedOffset && SdkOffset == PinnedSdkOffset);
    return {Offset, SdkOffset, inSize};
}

// A macro, since offsetof and sizeof need the member's name, which must be the same in both
// records. Only offsets are pinned; a changed member type that moves nothing goes unnoticed.
#define FIELD(name, byte, sdkByte)                                                                                     \
    PinField<offsetof(ImageSettings, name), byte, offsetof(SdkImageProcessingSettings, name), sdkByte>(                \
        sizeof(ImageSettings::name))

/// Every field but the reserved ones.
inline constexpr ImageSettingsField kImageSettingsFields[] = {
    FIELD(mColorVersion, 0, 12),
    FIELD(mKelvin, 4, 16),
    FIELD(mTint, 8, 20),
    FIELD(mExposure, 12, 24),
    FIELD(mGainRed, 16, 28),
    FIELD(mGainGreen, 20, 32),
    FIELD(mGainBlue, 24, 36),
    FIELD(mSaturation, 28, 40),
    FIELD(mContrast, 32, 44),
    FIELD(mBrightness, 36, 48),
    FIELD(mHRX, 40, 52),
    FIELD(mISO, 44, 56),
    FIELD(mGammaCurve, 48, 64),
    FIELD(mColorSpace, 52, 68),
    FIELD(mPDlogBlack, 56, 72),
    FIELD(mPDlogWhite, 60, 80),
    FIELD(mPDlogGamma, 64, 88),
    FIELD(mLumaCurve, 68, 92),
    FIELD(mDebayerDetail, 108, 132),
    FIELD(mOLPFCompensation, 112, 136),
    FIELD(mChromaDenoise, 116, 140),
    FIELD(mShadow, 120, 152),
    FIELD(mFLEX, 124, 156),
    FIELD(mRedCurve, 128, 160),
    FIELD(mGreenCurve, 168, 200),
    FIELD(mBlueCurve, 208, 240),
    FIELD(mLGGLiftRed, 248, 280),
    FIELD(mLGGGammaRed, 252, 284),
    FIELD(mLGGGainRed, 256, 288),
    FIELD(mLGGLiftGreen, 260, 292),
    FIELD(mLGGGammaGreen, 264, 296),
    FIELD(mLGGGainGreen, 268, 300),
    FIELD(mLGGLiftBlue, 272, 304),
    FIELD(mLGGGammaBlue, 276, 308),
    FIELD(mLGGGainBlue, 280, 312),
    FIELD(mTEB, 284, 144),
    FIELD(mImagePipeline, 288, 316),
    FIELD(mExposureAdjust, 292, 320),
    FIELD(mCDLSaturation, 296, 324),
    FIELD(mCDLSlopeRed, 300, 328),
    FIELD(mCDLOffsetRed, 304, 332),
    FIELD(mCDLPowerRed, 308, 336),
    FIELD(mCDLSlopeGreen, 312, 340),
    FIELD(mCDLOffsetGreen, 316, 344),
    FIELD(mCDLPowerGreen, 320, 348),
    FIELD(mCDLSlopeBlue, 324, 352),
    FIELD(mCDLOffsetBlue, 328, 356),
    FIELD(mCDLPowerBlue, 332, 360),
    FIELD(mLutHandle, 336, 368),
    FIELD(mLutEnabled, 344, 376),
    FIELD(mOutputToneMap, 348, 380),
    FIELD(mHighlightRollOff, 352, 384),
    FIELD(mVPP2Level, 356, 388),
    FIELD(mCDLEnabled, 364, 364),
};

#undef FIELD

} // namespace Kestrel
