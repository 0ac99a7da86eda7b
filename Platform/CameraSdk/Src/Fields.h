/*
 * Lists the settings in one table per value type, and ForEachField runs a generic visitor over all
 * the tables. Limiting and reading the camera's values both work through that visitor, so a new
 * row is enough to bring a setting into both. The ranges also protect later code, which uses some
 * of the limited values as indices.
 */
#pragma once

#include "Metadata.h"
#include "VireoSDK/Settings.h"

namespace VireoSDK {

using Settings = SdkImageProcessingSettings;

// Version 2 is within the range too, without a constant here. Baking treats it as neither of these
// two: it takes the path without VPP2, but with FLEX and without the lower saturation of version
// 1.
inline constexpr std::int32_t kColorVersionLegacy1 = 1;
inline constexpr std::int32_t kColorVersionVPP2 = 3;
inline constexpr float kLowestKelvin = 1800;
inline constexpr float kHighestKelvin = 9400;
inline constexpr float kLargestTint = 100;

/// A setting: its name in a sidecar, its range, and the metadata item that holds the camera's value, if one does.
template <class T, class Bound = T>
struct Field
{
    // The bounds have a type of their own because a curve is limited point by point, by plain
    // floats.
    const char* mName;
    T Settings::*mMember;
    Bound mMinimum;
    Bound mMaximum;
    // Null when the camera records no such value; the setting then keeps its initial one.
    const char* mAsShotKey = nullptr;
};

// Both exposure settings read the same metadata item. Baking uses exposure_adjust for VPP2 and
// exposure for the other versions, so the camera's compensation counts in either case.
inline constexpr Field<float> kFloatFields[] = {
    {"kelvin", &Settings::mKelvin, kLowestKelvin, kHighestKelvin, "white_balance_kelvin"},
    {"tint", &Settings::mTint, -kLargestTint, kLargestTint, "white_balance_tint"},
    {"exposure", &Settings::mExposure, -7, 7, "exposure_compensation"},
    {"exposure_adjust", &Settings::mExposureAdjust, -8, 8, "exposure_compensation"},
    {"gain_red", &Settings::mGainRed, 0, 2, "digital_gain_red"},
    {"gain_green", &Settings::mGainGreen, 0, 2, "digital_gain_green"},
    {"gain_blue", &Settings::mGainBlue, 0, 2, "digital_gain_blue"},
    {"saturation", &Settings::mSaturation, 0, 2, "saturation"},
    {"contrast", &Settings::mContrast, -1, 1, "contrast"},
    {"brightness", &Settings::mBrightness, -10, 10, "brightness"},
    {"shadow", &Settings::mShadow, -2, 2, "shadow"},
    {"hrx", &Settings::mHRX, 0, 1},
    {"flex", &Settings::mFLEX, -8, 8},
    {"pdlog_gamma", &Settings::mPDlogGamma, 0, 2.2f},
    {"lgg_lift_red", &Settings::mLGGLiftRed, -1, 1},
    {"lgg_lift_green", &Settings::mLGGLiftGreen, -1, 1},
    {"lgg_lift_blue", &Settings::mLGGLiftBlue, -1, 1},
    {"lgg_gamma_red", &Settings::mLGGGammaRed, 0, 4},
    {"lgg_gamma_green", &Settings::mLGGGammaGreen, 0, 4},
    {"lgg_gamma_blue", &Settings::mLGGGammaBlue, 0, 4},
    {"lgg_gain_red", &Settings::mLGGGainRed, 0, 2},
    {"lgg_gain_green", &Settings::mLGGGainGreen, 0, 2},
    {"lgg_gain_blue", &Settings::mLGGGainBlue, 0, 2},
    {"cdl_slope_red", &Settings::mCDLSlopeRed, 0, 2},
    {"cdl_slope_green", &Settings::mCDLSlopeGreen, 0, 2},
    {"cdl_slope_blue", &Settings::mCDLSlopeBlue, 0, 2},
    {"cdl_offset_red", &Settings::mCDLOffsetRed, -1, 1},
    {"cdl_offset_green", &Settings::mCDLOffsetGreen, -1, 1},
    {"cdl_offset_blue", &Settings::mCDLOffsetBlue, -1, 1},
    {"cdl_power_red", &Settings::mCDLPowerRed, 0, 2},
    {"cdl_power_green", &Settings::mCDLPowerGreen, 0, 2},
    {"cdl_power_blue", &Settings::mCDLPowerBlue, 0, 2},
    {"cdl_saturation", &Settings::mCDLSaturation, 0, 2},
};

// The ranges of debayer_detail, olpf_compensation and chroma_denoise match the gain tables in
// Grade.cpp, which they index. Widening one here without adding a gain there would read past the
// end of the table. The full range of gamma_curve and color_space means that limiting never
// changes them.
inline constexpr Field<std::int32_t> kCodeFields[] = {
    {"color_version", &Settings::mColorVersion, kColorVersionLegacy1, kColorVersionVPP2, "color_version"},
    {"gamma_curve", &Settings::mGammaCurve, INT32_MIN, INT32_MAX},
    {"color_space", &Settings::mColorSpace, INT32_MIN, INT32_MAX},
    {"debayer_detail", &Settings::mDebayerDetail, 0, 2},
    {"olpf_compensation", &Settings::mOLPFCompensation, 0, 3},
    {"chroma_denoise", &Settings::mChromaDenoise, 0, 6},
    {"image_pipeline", &Settings::mImagePipeline, 0, 1},
    {"output_tone_map", &Settings::mOutputToneMap, 0, 3},
    {"highlight_roll_off", &Settings::mHighlightRollOff, 0, 4},
};

// The ranges of pdlog_black and pdlog_white do not meet, so after limiting white is above black,
// by 1 at the least (511 and 512).
inline constexpr Field<std::uint64_t> kWideFields[] = {
    {"iso", &Settings::mISO, 50, 25600, "iso"},
    {"pdlog_black", &Settings::mPDlogBlack, 0, 511},
    {"pdlog_white", &Settings::mPDlogWhite, 512, 1023},
};

inline constexpr Field<std::uint32_t> kLevelFields[] = {{"vpp2_level", &Settings::mVPP2Level, 100, 10000}};

inline constexpr Field<std::uint8_t> kFlagFields[] = {
    {"teb", &Settings::mTEB, 0, 1},
    {"cdl_enabled", &Settings::mCDLEnabled, 0, 1},
};

// The bounds hold for each of a curve's points. A NaN point is replaced by the point at the same
// place in the initial curve.
inline constexpr Field<SdkCurve, float> kCurveFields[] = {
    {"luma_curve", &Settings::mLumaCurve, 0, 1},
    {"red_curve", &Settings::mRedCurve, 0, 1},
    {"green_curve", &Settings::mGreenCurve, 0, 1},
    {"blue_curve", &Settings::mBlueCurve, 0, 1},
};

/// Visits every setting but the LUT.
void ForEachField(auto&& inVisit)
{
    // The visitor is called with a different Field type for each table, so it has to be generic,
    // such as a lambda with an auto parameter.
    const auto visitTable = [&](const auto& inTable) {
        for (const auto& field : inTable)
            inVisit(field);
    };
    visitTable(kFloatFields);
    visitTable(kCodeFields);
    visitTable(kWideFields);
    visitTable(kLevelFields);
    visitTable(kFlagFields);
    visitTable(kCurveFields);
}

/// A curve is its ten numbers with a blank between them. A text that is no curve leaves it alone.
bool ParseValue(std::string_view inText, SdkCurve& ioCurve);
// Gives the form that ParseValue reads.
std::string FormatValue(const SdkCurve& inCurve);

/// The initial values under the camera's, limited; without a LUT.
Settings ReadAsShotSettings(const Metadata& inMetadata);

/// Into -1 to 1; NaN gives 0.
float LimitHdrBias(float inBias);

} // namespace VireoSDK
