#include "Demosaic.h"

#include "Sensor.h"

#include <cmath>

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

/// 1 at the red and blue samples of four neighbours in the row, 0 at the green ones.
Floats LacksGreen(int inRow)
{
    return IsRedRow(inRow) ? Floats{1, 0, 1, 0} : Floats{0, 1, 0, 1};
}

/// The codes at which each colour reaches the limit, rounded up so that a full square still reaches it exactly once
/// balanced.
Ceilings GetCeilings(const Balance& inBalance)
{
    Ceilings ceilings{};
    for (int channel = kRed; channel <= kBlue; ++channel)
        ceilings[channel] = static_cast<SensorSample>(
            std::fmin(kWhiteCode, std::ceil(kBlackCode + inBalance.mClipLevel / inBalance.mLightPerCode[channel])));
    return ceilings;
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
        FindDifferences(inExposure.GetWidth(), row, inBalance);
    for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
        Interpolate(row, inBalance, outLight);
    return true;
}

/// A square is the mean of limited codes, so that one across a clipped edge mixes two neutral sides. The recovery
/// takes what the whole codes held.
bool Demosaicer::Reduce(const Exposure& inExposure, int inDivisor, Rows inRows, Balance inBalance, Planes& outLight)
{
    const int width = outLight.GetWidth();
    const Matrix toLight = Diagonal(inBalance.mLightPerCode);
    const auto toLightAt = [&](const PixelRow& inCodes, int inX) {
        return toLight * (inCodes.Get(inX) - Grey(Splat(kBlackCode)));
    };
    const Ceilings ceilings = GetCeilings(inBalance);
    if (!mBinner.Read(inExposure, inDivisor, inRows))
        return false;
    for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
    {
        const PixelRow limited = mBinner.Bin(row, ceilings);
        const PixelRow light = outLight[row];
        if (!inBalance.Recovers())
        {
            for (int x = 0; x < width; x += kLanes)
                light.Set(x, inBalance.Recover(toLightAt(limited, x), Floats{}));
            continue;
        }
        const PixelRow whole = mBinner.BinAgain();
        for (int x = 0; x < width; x += kLanes)
            light.Set(x,
                      inBalance.Recover(toLightAt(limited, x), inBalance.GetExcess(toLightAt(whole, x).GetHighest())));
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
    if (inBalance.Recovers())
        mExcess.Shape(width, inRows);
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
            const Floats light = aboveBlack * Floats{even, odd, even, odd};
            Store(target + x, inBalance.Limit(light));
            if (inBalance.Recovers())
                Store(mExcess[row] + x, inBalance.GetExcess(light));
        }
        mMosaic.MirrorMargins(row);
        if (inBalance.Recovers())
            mExcess.MirrorMargins(row);
    }
    return true;
}

/// Green is interpolated along an edge, not across it. A full sample beside full green is full in green as well: at
/// the corner of a clipped area every line crosses an edge, and the guess would give the corner a colour.
void Demosaicer::FindDifferences(int inWidth, int inRow, Balance inBalance)
{
    const float* rows[] = {mMosaic[inRow - 2], mMosaic[inRow - 1], mMosaic[inRow], mMosaic[inRow + 1],
                           mMosaic[inRow + 2]};
    float* target = mDifferences[inRow];
    const Floats lacksGreen = LacksGreen(inRow);
    const Floats full = Splat(inBalance.mClipLevel);
    for (int x = 0; x < inWidth; x += kLanes)
    {
        const auto at = [&](int inRight, int inDown) { return Load(rows[2 + inDown] + x + inRight); };
        const GreenGuess across(at(-2, 0), at(-1, 0), at(0, 0), at(1, 0), at(2, 0));
        const GreenGuess down(at(0, -2), at(0, -1), at(0, 0), at(0, 1), at(0, 2));
        const Floats guess = across.mChange < down.mChange ? across.mGreen : down.mGreen;
        const Floats fullestGreen = Max(Max(at(-1, 0), at(1, 0)), Max(at(0, -1), at(0, 1)));
        const Ints fullInGreen = (at(0, 0) >= full) & (fullestGreen >= full);
        const Floats green = fullInGreen ? full : guess;
        Store(target + x, (at(0, 0) - green) * lacksGreen);
    }
    mDifferences.MirrorMargins(inRow);
}

/// Red and blue follow green, by their interpolated differences from it. Those being 0 at the green samples, one
/// sum serves every place in the pattern. The light is limited already, so a clipped edge has no difference to spread.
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
        const Floats excess = inBalance.Recovers() ? GetHighestExcess(inRow, x) : Floats{};
        light.Set(x,
                  inBalance.Recover(IsRedRow(inRow) ? Pixels{own, green, other} : Pixels{other, green, own}, excess));
    }
}

/// Each colour's excess is the mean of its nearest samples: at a red or blue one, green is beside, above and below it
/// and the other colour at the corners; at a green one, one colour is beside it and the other above and below.
Floats Demosaicer::GetHighestExcess(int inRow, int inColumn)
{
    const float* rows[] = {mExcess[inRow - 1], mExcess[inRow], mExcess[inRow + 1]};
    const auto at = [&](int inRight, int inDown) { return Load(rows[1 + inDown] + inColumn + inRight); };
    const Floats center = at(0, 0);
    const Floats beside = (at(-1, 0) + at(1, 0)) / 2;
    const Floats aboveAndBelow = (at(0, -1) + at(0, 1)) / 2;
    const Floats corners = (at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1)) / 4;
    const Floats atRedOrBlue = Max(center, Max((beside + aboveAndBelow) / 2, corners));
    const Floats atGreen = Max(center, Max(beside, aboveAndBelow));
    return LacksGreen(inRow) > 0 ? atRedOrBlue : atGreen;
}

} // namespace R3DSDK
