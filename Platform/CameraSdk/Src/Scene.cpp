/*
 * Draws a synthetic test picture as a sensor would record it. The constructor fills mSamples with
 * the still scene, and Shoot then redraws only the rows of the moving marker and returns a view of
 * that same memory, so a later Shoot changes what an earlier view shows. For each sample, a
 * reflectance is multiplied by a light's matrix into camera colour, and Record keeps the one
 * channel of the sample's filter, adds noise and turns it into a code. Nothing random is involved:
 * the same arguments give the same samples.
 */
#include "Scene.h"

#include "Bands.h"

#include <cmath>
#include <numbers>

// Colours are linear Rec.709, places fractions of the picture.
namespace VireoSDK {
namespace {

// A rectangle that includes all its edges. Where two areas share an edge, the one that is tested
// first gets the point.
struct Area
{
    bool Contains(ScenePoint inPoint) const
    {
        return inPoint.mY >= mTop && inPoint.mY <= mBottom && inPoint.mX >= mLeft && inPoint.mX <= mRight;
    }

    /// The point as a fraction of the area.
    ScenePoint Locate(ScenePoint inPoint) const
    {
        return {(inPoint.mX - mLeft) / (mRight - mLeft), (inPoint.mY - mTop) / (mBottom - mTop)};
    }

    float mLeft, mTop, mRight, mBottom;
};

constexpr Area kSky = {0, 0, 1, 0.18f};
constexpr Area kLane = {0, 0.18f, 1, 0.30f};
constexpr Area kPatches = {0.04f, 0.33f, 0.63f, 0.63f};
constexpr Area kNeutralPatch = {0.66f, 0.33f, 0.96f, 0.49f};
constexpr Area kFineDetail = {0.66f, 0.51f, 0.96f, 0.63f};
constexpr Area kGreyRamp = {0.04f, 0.66f, 0.96f, 0.75f};
constexpr Area kHighlights = {0.04f, 0.77f, 0.96f, 0.86f};
constexpr Area kGround = {0, 0.89f, 1, 1};

constexpr int kPatchColumns = 6;
constexpr int kPatchRows = 2;
constexpr Color kPatchColors[kPatchRows][kPatchColumns] = {{{0.55f, 0.03f, 0.03f},
                                                            {0.05f, 0.38f, 0.06f},
                                                            {0.03f, 0.06f, 0.48f},
                                                            {0.03f, 0.38f, 0.48f},
                                                            {0.52f, 0.06f, 0.36f},
                                                            {0.80f, 0.62f, 0.03f}},
                                                           {{0.56f, 0.32f, 0.23f},
                                                            {0.18f, 0.09f, 0.05f},
                                                            {0.12f, 0.20f, 0.34f},
                                                            {0.10f, 0.15f, 0.05f},
                                                            {0.70f, 0.22f, 0.03f},
                                                            {0.12f, 0.05f, 0.18f}}};
constexpr Color kZenith = {0.08f, 0.22f, 0.65f};
constexpr Color kHorizon = {0.42f, 0.60f, 0.90f};
constexpr Color kSun = {24, 21, 15};
constexpr ScenePoint kSunCenter = {0.82f, 0.085f};
constexpr float kSunRadius = 0.03f; ///< Of the picture's height.
constexpr Color kGrass = {0.06f, 0.11f, 0.025f};
constexpr Color kSoil = {0.012f, 0.008f, 0.004f};
constexpr float kLaneLevel = 0.02f;
constexpr float kNeutralLevel = 0.35f;
constexpr int kHighlightSteps = 10; ///< Half a stop each, from a white card up.

constexpr WhiteBalance kWarmPatchLight = {4300, 12};
constexpr WhiteBalance kCoolPatchLight = {7000, -12};
constexpr float kCoolPatchBelowKelvin = 5000;

// The marker's rows must stay within kLane, because Shoot fills the rest of them with the lane's
// grey.
constexpr float kMarkerTop = 0.2f;
constexpr float kMarkerBottom = 0.285f;
constexpr int kFramesPerLap = 24;
constexpr int kMarkerShades = 6;
/// The most samples that a reduced picture makes one pixel of, along a side.
constexpr int kCoarsestPixel = 16;

constexpr float kReadNoise = 0.0008f;
constexpr float kShotNoise = 0.008f;

Color Grey(float inLevel)
{
    return {inLevel, inLevel, inLevel};
}

Color Mix(const Color& inFrom, const Color& inTo, float inShare)
{
    // The two colours are the columns of a matrix, so the product is their weighted sum: a share
    // of 0.25 gives 0.75 of the first and 0.25 of the second.
    return FromColumns(inFrom, inTo, {}) * Color{1 - inShare, inShare, 0};
}

int GetCell(float inPlace, int inCells)
{
    // A place of exactly 1, on the far edge, would give a cell too many: with 6 cells it yields 6,
    // which is held to 5.
    return std::min(static_cast<int>(inPlace * static_cast<float>(inCells)), inCells - 1);
}

/// No edge cuts through the filters' square of four, where it would leave false colour: the scene's stand-in for the
/// low-pass glass in front of a sensor.
int AlignToFilter(int inIndex)
{
    // Clearing the lowest bit rounds down to an even index, so 6 and 7 both give 6.
    return inIndex & ~1;
}

Color GetSky(ScenePoint inPoint, float inAspect)
{
    // Places across are fractions of the width, so the aspect turns them into fractions of the
    // height, which keeps the sun round.
    const float across = (inPoint.mX - kSunCenter.mX) * inAspect / kSunRadius;
    const float down = (inPoint.mY - kSunCenter.mY) / kSunRadius;
    const float spread = 1 + across * across + down * down;
    // The sun's share falls off smoothly: 1 at its centre, 1/4 at one radius and 1/100 at three.
    return Mix(Mix(kZenith, kHorizon, kSky.Locate(inPoint).mY), kSun, 1 / (spread * spread));
}

/// Bars that get finer towards the right, down to a period of four samples.
Color GetBars(float inColumn, float inColumns)
{
    // The phase grows with the square of the column, so the frequency is column / (4 * columns)
    // cycles per sample: 0 at the left and 1/4 at the right end.
    const float cycles = inColumn * inColumn / inColumns / 8;
    return Grey(kMidGrey * (1 + 0.8f * std::sin(2 * std::numbers::pi_v<float> * cycles)));
}

Color GetReflectance(ScenePoint inPoint, float inAspect)
{
    if (kSky.Contains(inPoint))
        return GetSky(inPoint, inAspect);
    if (kLane.Contains(inPoint))
        return Grey(kLaneLevel);
    if (kPatches.Contains(inPoint))
    {
        const ScenePoint place = kPatches.Locate(inPoint);
        return kPatchColors[GetCell(place.mY, kPatchRows)][GetCell(place.mX, kPatchColumns)];
    }
    if (kGreyRamp.Contains(inPoint))
        return Grey(std::pow(kGreyRamp.Locate(inPoint).mX, 2.4f));
    // The steps run from 1 to 2^4.5, about 22.6 times the white card.
    if (kHighlights.Contains(inPoint))
        return Grey(std::exp2(static_cast<float>(GetCell(kHighlights.Locate(inPoint).mX, kHighlightSteps)) / 2));
    if (kGround.Contains(inPoint))
        return Mix(kGrass, kSoil, kGround.Locate(inPoint).mY);
    return Grey(kMidGrey);
}

/// White in the first lap, and of another colour in each later one, so that no two frames are alike.
Color GetMarkerColor(std::uint32_t inLap)
{
    Color color{};
    // The lap is read as a number in base 6 whose lowest digit dims blue, the next green and the
    // last red. Lap 0 gives 0.9 in all three, lap 1 lowers blue to 0.75, and lap 6 restores blue
    // and lowers green. The colours come round again after 216 laps, which is 5184 frames.
    for (int channel = kBlue; channel >= kRed; --channel, inLap /= kMarkerShades)
        color[channel] = 0.9f * static_cast<float>(kMarkerShades - inLap % kMarkerShades) / kMarkerShades;
    return color;
}

/// -1 to 1, the same for the same seed.
float GetNoise(std::uint32_t inSeed)
{
    // The shift binds before the exclusive or, and the unsigned product wraps by definition. Read
    // as signed, the result spans the 32-bit range, which 2^-31 scales to -1 to 1.
    for (const std::uint32_t multiplier : {0x9E3779B1u, 0x85EBCA6Bu, 0xC2B2AE35u})
        inSeed = (inSeed ^ inSeed >> 15) * multiplier;
    return static_cast<float>(static_cast<std::int32_t>(inSeed)) * 0x1p-31f;
}

Matrix Illuminate(WhiteBalance inLight, std::uint32_t inTrack)
{
    const float exposure = inTrack == kDarkTrack ? 1 / kTrackRatio : 1;
    // Read from the right: scene colour to camera colour, then the camera's response to the light,
    // then the exposure of the track.
    return Diagonal(Grey(exposure)) * Diagonal(GetResponse(inLight)) * kRec709ToCamera;
}

} // namespace

ScenePoint GetNeutralPatchCenter()
{
    return {(kNeutralPatch.mLeft + kNeutralPatch.mRight) / 2, (kNeutralPatch.mTop + kNeutralPatch.mBottom) / 2};
}

// The neutral patch gets a light unlike the main one: below 5000 K the cool light, otherwise the
// warm one. So a main light of 3200 K goes with a patch at 7000 K, and one of 5600 K with a patch
// at 4300 K.
SceneTrack::SceneTrack(int inWidth, int inHeight, std::uint32_t inTrack, WhiteBalance inLight)
    : mWidth(inWidth), mHeight(inHeight), mTrack(inTrack), mMainLight(Illuminate(inLight, inTrack)),
      mPatchLight(Illuminate(inLight.mKelvin < kCoolPatchBelowKelvin ? kCoolPatchLight : kWarmPatchLight, inTrack)),
      mSamples(static_cast<std::size_t>(inWidth) * inHeight)
{
    // A sample depends only on its own place and the track, so the bands need no order among
    // themselves.
    ForEachBand(mHeight, mWidth, [this](Rows inRows) {
        for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
        {
            for (int column = 0; column < mWidth; ++column)
                Record(column, row, GetStillLight(column, row));
        }
        return true;
    });
}

std::span<const SensorSample> SceneTrack::Shoot(std::uint32_t inFrame)
{
    // The marker is never hidden inside one pixel of a reduced picture, nor in the columns that one leaves out.
    const int size = std::max(kCoarsestPixel, AlignToFilter(mWidth / kFramesPerLap));
    // At a width of 1920 the marker is 80 wide and the step is 1840 / 24, rounded down to 76. The
    // last frame of a lap thus starts at 1748 and ends at 1828, inside the picture.
    const int step = AlignToFilter((mWidth / kCoarsestPixel * kCoarsestPixel - size) / kFramesPerLap);
    // The dark exposure is taken half a frame later.
    const int left =
        static_cast<int>(inFrame % kFramesPerLap) * step + (mTrack == kDarkTrack ? AlignToFilter(step / 2 + 1) : 0);

    const Color marker = mMainLight * GetMarkerColor(inFrame / kFramesPerLap);
    const Color lane = mMainLight * Grey(kLaneLevel);
    const auto rowAt = [&](float inPlace) {
        return AlignToFilter(static_cast<int>(inPlace * static_cast<float>(mHeight)));
    };
    // Whole rows are rewritten, so the marker of the previous call disappears and frames can be
    // asked for in any order. The noise is the same at the same place, so the lane returns to its
    // still samples.
    for (int row = rowAt(kMarkerTop); row < rowAt(kMarkerBottom); ++row)
    {
        for (int column = 0; column < mWidth; ++column)
            Record(column, row, column >= left && column < left + size ? marker : lane);
    }
    return mSamples;
}

Color SceneTrack::GetStillLight(int inColumn, int inRow) const
{
    const auto width = static_cast<float>(mWidth);
    const auto height = static_cast<float>(mHeight);
    // The centre of the sample's square of four: columns 4 and 5 both give 5 / width. All four
    // samples thus see the same point and fall in the same area.
    const ScenePoint point = {static_cast<float>(AlignToFilter(inColumn) + 1) / width,
                              static_cast<float>(AlignToFilter(inRow) + 1) / height};
    if (kNeutralPatch.Contains(point))
        return mPatchLight * Grey(kNeutralLevel);
    // The bars take the sample's own column instead of the square's, as their finest period spans
    // just two squares.
    if (kFineDetail.Contains(point))
        return mMainLight * GetBars(static_cast<float>(inColumn) - kFineDetail.mLeft * width,
                                    (kFineDetail.mRight - kFineDetail.mLeft) * width);
    return mMainLight * GetReflectance(point, width / height);
}

void SceneTrack::Record(int inColumn, int inRow, const Color& inLight)
{
    const std::uint32_t index = inRow * mWidth + inColumn;
    const float light = inLight[GetFilterChannel(inColumn, inRow)];
    // The noise grows with the root of the light: up to 0.0048 at a light of 0.25 and 0.0088 at 1.
    // The seed joins place and track, so that the tracks differ in their noise.
    const float noise = (kReadNoise + kShotNoise * std::sqrt(light)) * GetNoise(index * kMostTracks + mTrack);
    // The black code is added before clamping, so noise that dips below black is kept as far as
    // code 0.
    mSamples[index] =
        static_cast<SensorSample>(std::clamp(kBlackCode + (light + noise) * kCodesPerLevel, 0.f, kWhiteCode));
}

} // namespace VireoSDK
