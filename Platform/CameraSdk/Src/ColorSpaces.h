#pragma once

#include "Matrix.h"

#include <cstdint>

namespace VireoSDK {

enum class ColorSpace : std::int32_t
{
    Camera = 0,
    Rec709 = 1,
    MakerSpace = 2,
    MakerColor1 = 3,
    SRGB = 4,
    Orvella1998 = 5,
    MakerColor2 = 6,
    MakerColor3 = 8,
    SensorColor1 = 9,
    MakerColor4 = 11,
    SensorColor2 = 12,
    Rec2020 = 13,
    WideGamut = 15,
    DciP3 = 16,
    ProPhoto = 17,
};

/// A CIE 1931 chromaticity.
struct Chromaticity
{
    float mX;
    float mY;
};

/// The linear Rec.709 colour of that chromaticity and a luminance of 1.
Color ToRec709(Chromaticity inChromaticity);

/// From balanced camera colours to the space; equal channels stay equal. An unknown code is Rec.709.
Matrix GetCameraTo(ColorSpace inSpace);

/// Scales the distance from the grey of the same Rec.709 luminance.
Matrix Saturate(float inAmount);

} // namespace VireoSDK
