/*
 * Derives a white balance from the colour under a picked point of one frame. The mean codes of a
 * small square there are checked against both ends of the range, freed of the black level and
 * handed to FindWhiteBalance. Only the kelvin and tint of the caller's settings change, and only
 * on success.
 */
#include "Binning.h"
#include "ClipImplementation.h"
#include "Sensor.h"

namespace VireoSDK {
namespace {

/// The picker averages a square of about this fraction of the picture's width.
constexpr int kPickerSquaresAcross = 128;
constexpr int kSmallestPickerSquare = 4;
/// Nearer than this to black or to full, a colour says nothing about the light.
constexpr float kPickerMarginCodes = 8;

/// The mean codes around a point.
std::optional<Color> SampleSensor(const Exposure& inExposure, float inX, float inY)
{
    // Halving and doubling in integers keeps the side even: a width of 5760 gives 45, then 44.
    const int side = std::max(kSmallestPickerSquare, inExposure.GetWidth() / kPickerSquaresAcross / 2 * 2);
    const auto squareAt = [&](float inPlace, int inSize) {
        // The last whole square also takes what lies beyond it: with 3240 rows and a side of 44,
        // place 1 gives 73, which is held to 72.
        return std::min(static_cast<int>(inPlace * static_cast<float>(inSize)) / side, inSize / side - 1);
    };
    Binner binner;
    const int square = squareAt(inY, inExposure.GetHeight());
    if (!binner.Read(inExposure, side, {square, square + 1}))
        return std::nullopt;
    const PixelRow row = binner.Bin(square);
    const int column = squareAt(inX, inExposure.GetWidth());
    return Color{row.mRed[column], row.mGreen[column], row.mBlue[column]};
}

} // namespace

Status Clip::GetWhiteBalanceAtPoint(Settings& ioSettings, std::uint64_t inFrame, float inX, float inY) const
{
    if (!mImplementation->IsLoaded())
        return kStatusNotLoaded;
    // A NaN fails these comparisons, so it is refused before SampleSensor would cast it to an
    // integer.
    const bool inside = inX >= 0 && inX <= 1 && inY >= 0 && inY <= 1;
    const Exposure exposure{mImplementation->mFile, kNormalTrack, inFrame};
    if (const Status status = inside ? exposure.Check() : kStatusOutOfRange; status != kStatusOK)
        return status;

    std::optional<Color> color = SampleSensor(exposure, inX, inY);
    if (!color)
        return kStatusReadFailed;
    for (float& code : *color)
    {
        if (code < kBlackCode + kPickerMarginCodes || code > kWhiteCode - kPickerMarginCodes)
            return kStatusOutOfRange;
        code -= kBlackCode;
    }

    const WhiteBalance light = FindWhiteBalance(*color);
    ioSettings.mKelvin = light.mKelvin;
    ioSettings.mTint = light.mTint;
    return kStatusOK;
}

} // namespace VireoSDK
