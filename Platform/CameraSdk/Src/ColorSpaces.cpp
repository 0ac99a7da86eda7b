/*
 * Builds the matrices that take balanced camera colours to an output space. Each route passes
 * through linear Rec.709: the inverse of kRec709ToCamera leads there, and GetRec709To leads on.
 * Spaces given by primaries are reached through cone responses scaled to their own white, so that
 * white maps to white; the maker's looks are only a change of saturation.
 */
#include "ColorSpaces.h"

#include "Sensor.h"

namespace VireoSDK {
namespace {

struct Primaries
{
    Chromaticity mRed, mGreen, mBlue, mWhite;
};

constexpr Chromaticity kD65 = {0.3127f, 0.3290f};
constexpr Chromaticity kD50 = {0.3457f, 0.3585f};

constexpr Primaries kRec709 = {{0.64f, 0.33f}, {0.30f, 0.60f}, {0.15f, 0.06f}, kD65};
constexpr Primaries kRec2020 = {{0.708f, 0.292f}, {0.170f, 0.797f}, {0.131f, 0.046f}, kD65};
constexpr Primaries kDciP3 = {{0.680f, 0.320f}, {0.265f, 0.690f}, {0.150f, 0.060f}, {0.314f, 0.351f}};
constexpr Primaries kProPhoto = {{0.7347f, 0.2653f}, {0.1596f, 0.8404f}, {0.0366f, 0.0001f}, kD50};
constexpr Primaries kOrvella1998 = {{0.64f, 0.33f}, {0.21f, 0.71f}, {0.15f, 0.06f}, kD65};
/// Our own triangle, wide enough for all of the others.
constexpr Primaries kWideGamut = {{0.77f, 0.27f}, {0.10f, 1.02f}, {0.02f, -0.05f}, kD65};

constexpr Matrix kBradford = {
    {{{0.8951f, 0.2664f, -0.1614f}, {-0.7502f, 1.7135f, 0.0367f}, {0.0389f, -0.0685f, 1.0296f}}}};

// The XYZ colour of luminance 1, so mY must not be 0. D65 gives about (0.9505, 1, 1.0891).
constexpr Color ToXYZ(Chromaticity inColor)
{
    return {inColor.mX / inColor.mY, 1, (1 - inColor.mX - inColor.mY) / inColor.mY};
}

constexpr Matrix ToXYZ(const Primaries& inSpace)
{
    const Matrix directions = FromColumns(ToXYZ(inSpace.mRed), ToXYZ(inSpace.mGreen), ToXYZ(inSpace.mBlue));
    // Each column so far has luminance 1. Solving for the white finds how much of each primary
    // adds up to it, for Rec.709 about 0.2126, 0.7152 and 0.0722.
    return directions * Diagonal(Invert(directions) * ToXYZ(inSpace.mWhite));
}

/// To cone responses in which the space's white is (1, 1, 1).
constexpr Matrix ToAdaptedCones(const Primaries& inSpace)
{
    return Invert(Diagonal(kBradford * ToXYZ(inSpace.mWhite))) * kBradford * ToXYZ(inSpace);
}

Matrix GetRec709To(const Primaries& inSpace)
{
    // Applied from right to left: Rec.709 to the shared cone responses, then from those out to the
    // space.
    return Invert(ToAdaptedCones(inSpace)) * ToAdaptedCones(kRec709);
}

Matrix GetRec709To(ColorSpace inSpace)
{
    switch (inSpace)
    {
    case ColorSpace::Camera:
        // GetCameraTo multiplies this by its inverse, so Camera yields the identity but for
        // rounding.
        return kRec709ToCamera;
    case ColorSpace::Rec2020:
        return GetRec709To(kRec2020);
    case ColorSpace::DciP3:
        return GetRec709To(kDciP3);
    case ColorSpace::ProPhoto:
        return GetRec709To(kProPhoto);
    case ColorSpace::Orvella1998:
        return GetRec709To(kOrvella1998);
    case ColorSpace::WideGamut:
        return GetRec709To(kWideGamut);

    // The camera maker's looks are Rec.709, more or less colourful.
    case ColorSpace::MakerSpace:
        return Saturate(0.80f);
    case ColorSpace::MakerColor1:
        return Saturate(0.88f);
    case ColorSpace::MakerColor2:
        return Saturate(0.94f);
    case ColorSpace::MakerColor3:
        return Saturate(1.06f);
    case ColorSpace::MakerColor4:
        return Saturate(1.12f);
    case ColorSpace::SensorColor1:
        return Saturate(0.97f);
    case ColorSpace::SensorColor2:
        return Saturate(1.03f);
    default:
        // Rec709 and SRGB also end here: they share their primaries, and a transfer curve is no
        // part of a matrix.
        return kIdentity;
    }
}

} // namespace

Color ToRec709(Chromaticity inChromaticity)
{
    // A chromaticity outside the Rec.709 triangle gets negative channels, which are kept.
    return Invert(ToXYZ(kRec709)) * ToXYZ(inChromaticity);
}

Matrix GetCameraTo(ColorSpace inSpace)
{
    return GetRec709To(inSpace) * Invert(kRec709ToCamera);
}

Matrix Saturate(float inAmount)
{
    // The Y row of the matrix holds the luminance of each primary.
    constexpr Color kLuminance = ToXYZ(kRec709).mRows[1];
    Matrix result{};
    for (int row = 0; row < kChannels; ++row)
    {
        // Each row sums to 1, which keeps greys unchanged. For 0.8, red's own share is 0.2 *
        // 0.2126 + 0.8, about 0.8425.
        for (int column = 0; column < kChannels; ++column)
            result.mRows[row][column] = (1 - inAmount) * kLuminance[column] + (row == column ? inAmount : 0);
    }
    return result;
}

} // namespace VireoSDK
