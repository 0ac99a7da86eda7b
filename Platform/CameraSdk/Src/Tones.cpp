#include "Tones.h"

#include "Sensor.h"

#include <algorithm>
#include <cmath>

namespace VireoSDK {
namespace {

/// Leaves light below the knee alone and bends the rest so that `mWhite` arrives at 1.
struct Shoulder
{
    float mKnee;
    float mWhite;
};

/// By code: none, hard, medium, soft, very soft.
constexpr Shoulder kRollOffs[] = {{0, 1}, {0.75f, 2}, {0.55f, 6}, {0.35f, 24}, {0.2f, 96}};
/// By code: low, medium, high, none.
constexpr float kToneMapContrasts[] = {1.08f, 1.2f, 1.4f, 1};

constexpr Shoulder kRecovery = {0.4f, 2 * kClipLevel};
constexpr float kShadowStrength = 0.01f;
constexpr float kShadowReach = 0.05f;
constexpr float kBrightnessStrength = 0.03f;
/// A gamma of 0 is in range, and is divided by.
constexpr float kSmallestGamma = 0.01f;

float RollOff(float inLight, Shoulder inShoulder)
{
    if (inLight <= inShoulder.mKnee)
        return inLight;
    const float room = 1 - inShoulder.mKnee;
    const float over = (inLight - inShoulder.mKnee) / room;
    const float white = (inShoulder.mWhite - inShoulder.mKnee) / room;
    return inShoulder.mKnee + room * over * (1 + over / (white * white)) / (1 + over);
}

float ToneMap(float inLight, float inContrast, Shoulder inShoulder)
{
    return RollOff(kMidGrey * std::pow(inLight / kMidGrey, inContrast), inShoulder);
}

float EncodeBT1886(float inLight)
{
    return std::pow(inLight, 1 / 2.4f);
}

float EncodeRec709(float inLight)
{
    return inLight < 0.018f ? 4.5f * inLight : 1.099f * std::pow(inLight, 0.45f) - 0.099f;
}

float EncodeSRGB(float inLight)
{
    return inLight < 0.0031308f ? 12.92f * inLight : 1.055f * std::pow(inLight, 1 / 2.4f) - 0.055f;
}

/// SMPTE ST 2084, with a white card at 100 of its 10000 cd/m2.
float Encode2084(float inLight)
{
    const double power = std::pow(inLight / 100.0, 0.1593017578125);
    return static_cast<float>(std::pow((0.8359375 + 18.8515625 * power) / (1 + 18.6875 * power), 78.84375));
}

/// Linear below the toe, logarithmic above it, and 1 that many stops above mid-grey.
float EncodeLog(float inLight, float inToe, float inStops)
{
    return std::log1p(inLight / inToe) / std::log1p(kMidGrey * std::exp2(inStops) / inToe);
}

/// Printing density in 10-bit codes, with no light at the black point and a white card at the white point.
float EncodeDensity(float inLight, const Settings& inSettings, float inWhiteShift = 0)
{
    constexpr float kDensityPerCode = 0.002f;
    constexpr float kHighestCode = 1023;
    const auto black = static_cast<float>(inSettings.mPDlogBlack);
    const float white = static_cast<float>(inSettings.mPDlogWhite) + inWhiteShift;
    const float codesPerDecade = std::max(inSettings.mPDlogGamma, kSmallestGamma) / kDensityPerCode;
    const float floor = std::pow(10.f, (black - white) / codesPerDecade);
    return std::max(black, white + codesPerDecade * std::log10(std::lerp(floor, 1.f, inLight))) / kHighestCode;
}

float Encode(float inLight, const Settings& inSettings)
{
    switch (static_cast<GammaCurve>(inSettings.mGammaCurve))
    {
    case GammaCurve::Linear:
        return inLight;
    case GammaCurve::Rec709:
        return EncodeRec709(inLight);
    case GammaCurve::SRGB:
        return EncodeSRGB(inLight);
    case GammaCurve::Hdr2084:
        return Encode2084(inLight);
    case GammaCurve::PDlog685:
        return EncodeDensity(inLight, inSettings);
    case GammaCurve::PDlog985:
        return EncodeDensity(inLight, inSettings, 985 - 685);

    // Our own approximations of the camera maker's curves. The toes of the first two put mid-grey at a third.
    case GammaCurve::SceneLog10:
        return EncodeLog(inLight, 0.0059f, 10);
    case GammaCurve::SceneLog12:
        return EncodeLog(inLight, 0.00288f, 12);
    case GammaCurve::MakerLog:
        return EncodeLog(inLight, 0.01f, 5);
    case GammaCurve::MakerLogFilm:
        return EncodeDensity(inLight, Settings());
    case GammaCurve::MakerSpace:
        return EncodeBT1886(ToneMap(inLight, 0.95f, {0.6f, 2}));
    case GammaCurve::MakerGamma1:
        return EncodeBT1886(ToneMap(inLight, 1.05f, {0.5f, 3}));
    case GammaCurve::MakerGamma2:
        return EncodeBT1886(ToneMap(inLight, 1.15f, {0.45f, 5}));
    case GammaCurve::MakerGamma3:
        return EncodeBT1886(ToneMap(inLight, 1.3f, {0.4f, 8}));
    case GammaCurve::MakerGamma4:
        return EncodeBT1886(ToneMap(inLight, 1.25f, {0.3f, 12}));
    default:
        return EncodeBT1886(inLight);
    }
}

float ShapeLegacyLight(float inLight, const Settings& inSettings)
{
    const float shadow = inSettings.mColorVersion == kColorVersionLegacy1 ? 0 : inSettings.mShadow;
    const float light = std::max(0.f, inLight + shadow * kShadowStrength * std::exp(-inLight / kShadowReach));
    // Mixed in stops: a linear mix would leave the highlights above white for most of the slider's way.
    return std::pow(light, 1 - inSettings.mHRX) * std::pow(RollOff(light, kRecovery), inSettings.mHRX);
}

float ShapeVPP2Light(float inLight, const Settings& inSettings)
{
    // The log output is there to carry the scene's light to a later grade.
    if (static_cast<GammaCurve>(inSettings.mGammaCurve) == GammaCurve::SceneLog10)
        return inLight;
    return ToneMap(inLight, kToneMapContrasts[inSettings.mOutputToneMap], kRollOffs[inSettings.mHighlightRollOff]);
}

float Clip01(float inSignal)
{
    return std::clamp(inSignal, 0.f, 1.f);
}

/// An S through black, the middle and white, whose slope in the middle is 2 to the power of the amount.
float AddContrast(float inSignal, float inAmount)
{
    const float slope = std::exp2(inAmount);
    const float rising = std::pow(inSignal, slope);
    return rising / (rising + std::pow(1 - inSignal, slope));
}

} // namespace

float LightToSignal(float inLight, const Settings& inSettings)
{
    const bool vpp2 = inSettings.mColorVersion == kColorVersionVPP2;
    return Clip01(
        Encode(vpp2 ? ShapeVPP2Light(inLight, inSettings) : ShapeLegacyLight(inLight, inSettings), inSettings));
}

float AdjustSignal(float inSignal, int inChannel, const Settings& inSettings)
{
    const float contrasted = AddContrast(inSignal, inSettings.mContrast);
    if (inSettings.mColorVersion == kColorVersionVPP2)
        return contrasted;

    const Color lift = {inSettings.mLGGLiftRed, inSettings.mLGGLiftGreen, inSettings.mLGGLiftBlue};
    const Color gamma = {inSettings.mLGGGammaRed, inSettings.mLGGGammaGreen, inSettings.mLGGGammaBlue};
    const Color gain = {inSettings.mLGGGainRed, inSettings.mLGGGainGreen, inSettings.mLGGGainBlue};
    const float brightened = Clip01(contrasted + inSettings.mBrightness * kBrightnessStrength);
    const float stretched = Clip01(std::lerp(lift[inChannel], gain[inChannel], brightened));
    return std::pow(stretched, 1 / std::max(gamma[inChannel], kSmallestGamma));
}

} // namespace VireoSDK
