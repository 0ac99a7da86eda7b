#pragma once

#include "Fields.h"

namespace VireoSDK {

enum class GammaCurve : std::int32_t
{
    Linear = 0,
    Rec709 = 1,
    MakerSpace = 2,
    MakerLog = 3,
    PDlog685 = 4,
    PDlog985 = 5,
    MakerGamma1 = 7,
    SRGB = 8,
    MakerLogFilm = 9,
    MakerGamma2 = 10,
    MakerGamma3 = 11,
    MakerGamma4 = 12,
    Hdr2084 = 14,
    BT1886 = 15,
    SceneLog12 = 16,
    SceneLog10 = 18,
};

/// From the linear light of one channel to its signal, 0 to 1, by the tone controls of the settings' pipeline and
/// their gamma curve. The settings must have been limited. An unknown gamma code is BT.1886.
float LightToSignal(float inLight, const Settings& inSettings);

/// The controls that follow on the signal: brightness, contrast, and lift, gamma and gain.
float AdjustSignal(float inSignal, int inChannel, const Settings& inSettings);

} // namespace VireoSDK
