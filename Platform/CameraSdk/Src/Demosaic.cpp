#include "Demosaic.h"

#include "Sensor.h"

namespace R3DSDK {
namespace {

constexpr int kDifferenceReach = 2;
constexpr int kInterpolationReach = 1;

/// A guess at green from the neighbours along one line, and how much the picture changes along it.
struct GreenGuess
{
    GreenGuess(Floats inFarBefore, Floats inBefore, Floats inCenter, Floats inAfter, Floats inFarAfter)
    {
        const Floats curvature = 2 * inCenter - inFarBefore - inFarAfter;
        const Floats guess = (inBefore + inAfter) / 2 + curvature / 4;
        // Kept between its neighbours: beside a highlight, an overshoot in linear light is a black fringe.
        mGreen = Min(Max(guess, Min(inBefore, inAfter)), Max(inBefore, inAfter));
        mChange = Abs(inBefore - inAfter) + Abs(curvature);
    }

    Floats mGreen;
    Floats mChange;
};

bool IsRedRow(int inRow)
{
    return GetFilterChannel(0, inRow) == kRed;
}

} // namespace

bool Demosaicer::Run(const Exposure& inExposure, int inDivisor, Rows inRows, Balance inBalance, Planes& outLight)
{
    outLight.Shape(inExposure.GetWidth() / inDivisor, inRows);
    if (inDivisor > 1)
        return Reduce(inExposure, inDivisor, inRows, inBalance, outLight);

    const Rows differenceRows = inRows.Widen(kInterpolationReach);
    if (!ReadMosaic(inExposure, differenceRows.Widen(kDifferenceReach), inBalance))
        return false;
    mDifferences.Shape(inExposure.GetWidth(), differenceRows);
    for (int row = differenceRows.mFirst; row < differenceRows.mEnd; ++row)
        FindDifferences(inExposure.GetWidth(), row);
    for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
        Interpolate(row, inBalance, outLight);
    return true;
}

bool Demosaicer::Reduce(const Exposure& inExposure, int inDivisor, Rows inRows, Balance inBalance, Planes& outLight)
{
    const int width = outLight.GetWidth();
    const Matrix toLight = Diagonal(inBalance.mLightPerCode);
    for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
    {
        const std::optional<PixelRow> codes = mBinner.Bin(inExposure, inDivisor, row);
        if (!codes)
            return false;
        const PixelRow light = outLight[row];
        for (int x = 0; x < width; x += kLanes)
            light.Set(x, inBalance.LimitHighlights(toLight * (codes->Get(x) - Grey(Splat(kBlackCode)))));
    }
    return true;
}

/// Rows and columns outside the sensor are mirrored.
bool Demosaicer::ReadMosaic(const Exposure& inExposure, Rows inRows, Balance inBalance)
{
    using Samples = SensorSample __attribute__((vector_size(kLanes * sizeof(SensorSample))));
    const int width = inExposure.GetWidth();
    const Rows stored = inRows.LimitTo(inExposure.GetHeight());
    SensorSample* samples = Reserve(mSamples, static_cast<std::size_t>(width) * stored.GetCount() + kLanes);
    if (!inExposure.ReadRows(stored.mFirst, stored.GetCount(), samples))
        return false;

    mMosaic.Shape(width, inRows);
    for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
    {
        const std::ptrdiff_t storedRow = Reflect(row, inExposure.GetHeight()) - stored.mFirst;
        const SensorSample* source = samples + storedRow * width;
        float* target = mMosaic[row];
        const float even = inBalance.mLightPerCode[GetFilterChannel(0, row)];
        const float odd = inBalance.mLightPerCode[GetFilterChannel(1, row)];
        for (int x = 0; x < width; x += kLanes)
        {
            Samples codes;
            std::memcpy(&codes, source + x, sizeof codes);
            const Floats aboveBlack = ToFloats(__builtin_convertvector(codes, Ints)) - kBlackCode;
            Store(target + x, aboveBlack * Floats{even, odd, even, odd});
        }
        mMosaic.MirrorMargins(row);
    }
    return true;
}

/// Green is interpolated along an edge, not across it.
void Demosaicer::FindDifferences(int inWidth, int inRow)
{
    const float* rows[] = {mMosaic[inRow - 2], mMosaic[inRow - 1], mMosaic[inRow], mMosaic[inRow + 1],
                           mMosaic[inRow + 2]};
    float* target = mDifferences[inRow];
    const Floats lacksGreen = IsRedRow(inRow) ? Floats{1, 0, 1, 0} : Floats{0, 1, 0, 1};
    for (int x = 0; x < inWidth; x += kLanes)
    {
        const auto at = [&](int inRight, int inDown) { return Load(rows[2 + inDown] + x + inRight); };
        const GreenGuess across(at(-2, 0), at(-1, 0), at(0, 0), at(1, 0), at(2, 0));
        const GreenGuess down(at(0, -2), at(0, -1), at(0, 0), at(0, 1), at(0, 2));
        const Floats green = across.mChange < down.mChange ? across.mGreen : down.mGreen;
        Store(target + x, (at(0, 0) - green) * lacksGreen);
    }
    mDifferences.MirrorMargins(inRow);
}

/// Red and blue follow green, by their interpolated differences from it. Those being 0 at the green samples, one
/// sum serves every place in the pattern.
void Demosaicer::Interpolate(int inRow, Balance inBalance, Planes& outLight)
{
    const float* rows[] = {mDifferences[inRow - 1], mDifferences[inRow], mDifferences[inRow + 1]};
    const float* mosaic = mMosaic[inRow];
    const PixelRow light = outLight[inRow];
    const int width = outLight.GetWidth();
    for (int x = 0; x < width; x += kLanes)
    {
        const auto spread = [&](const float* inValues) {
            return Load(inValues + x) + (Load(inValues + x - 1) + Load(inValues + x + 1)) / 2;
        };
        const Floats green = Load(mosaic + x) - Load(rows[1] + x);
        const Floats own = green + spread(rows[1]);
        const Floats other = green + (spread(rows[0]) + spread(rows[2])) / 2;
        light.Set(x,
                  inBalance.LimitHighlights(IsRedRow(inRow) ? Pixels{own, green, other} : Pixels{other, green, own}));
    }
}

} // namespace R3DSDK
