#pragma once

#include "Matrix.h"

/// The camera that the clips come from. Light is linear, with 1 for a white card at the base ISO.
namespace VireoSDK {

inline constexpr float kBaseISO = 800;
inline constexpr float kMidGrey = 0.18f;

inline constexpr float kBlackCode = 512;
inline constexpr float kWhiteCode = 65535;
/// The light at which a green sample is full.
inline constexpr float kClipLevel = 4;
inline constexpr float kCodesPerLevel = (kWhiteCode - kBlackCode) / kClipLevel;
/// The second track gets this much less light than the first.
inline constexpr float kTrackRatio = 8;

/// The colour filters overlap, as real ones do.
inline constexpr Matrix kRec709ToCamera = {{{{0.70f, 0.25f, 0.05f}, {0.08f, 0.82f, 0.10f}, {0.03f, 0.19f, 0.78f}}}};

/// The filter over a sample: red and green in even rows, green and blue in odd ones.
constexpr int GetFilterChannel(int inColumn, int inRow)
{
    return (inColumn & 1) + (inRow & 1);
}

struct WhiteBalance
{
    float mKelvin;
    float mTint; ///< Above 0 for a greenish light, so that raising it makes the picture more magenta.
};

/// What the sensor records of a white card in that light.
Color GetResponse(WhiteBalance inLight);
/// The inverse, for any multiple of a response whose channels are above 0. The answer is within the settings' range.
WhiteBalance FindWhiteBalance(const Color& inResponse);

} // namespace VireoSDK
