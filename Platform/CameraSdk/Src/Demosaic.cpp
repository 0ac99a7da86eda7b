#include "Demosaic.h"

#include "Sensor.h"

#include <cmath>
#include <tuple>
#include <type_traits>

namespace VireoSDK {
namespace {

/// Green is guessed from up to three samples away, and red and blue from the nearest pixels.
constexpr int kDifferenceReach = 3;
constexpr int kInterpolationReach = 1;
/// The rows that a step reads at once, about the one that it works on.
constexpr int kMosaicRowsRead = 2 * kDifferenceReach + 1;
constexpr int kDifferenceRowsRead = 2 * kInterpolationReach + 1;
/// The red or blue half of a row and its green half are worked on four columns each at a time.
constexpr int kPairOfLanes = 2 * kLanes;
/// A row of the mosaic is kept as its even columns and its odd ones, each of one colour, so that a colour's
/// neighbours along the row are one vector. Only the red or the blue ones have a colour difference to keep.
constexpr int kHalves = 2;
constexpr int kSamplesPerDifference = kHalves;
/// As far as the guess of green reads to the side, in columns of one half.
constexpr int kHalfReach = (kDifferenceReach + 1) / kHalves;
/// Changes smaller than this share of a pixel's light, and than the darkest light, are too small to tell a side of an
/// edge by: they give every guess much the same weight.
constexpr float kFlatShare = 1.f / 64;
constexpr float kDarkestChange = 1e-4f;
/// A sample is at a corner where the steps across both of its axes are larger than this share of its darkest green
/// and than this floor, well past what noise leaves; how a side agrees with those across from it then counts up to
/// this many times the part of the step that is larger.
constexpr float kCornerShare = 1.f / 8;
constexpr float kCornerFloor = 1.f / 512;
constexpr float kCornerGain = 4;
/// Along the rows and down the columns, as steps to the right and down; each has a side before and after a sample.
constexpr std::array<std::pair<int, int>, 2> kAxes = {{{1, 0}, {0, 1}}};

/// How far a guess is from being trusted: the change along the line that it comes from, past the flat level.
Floats Distrust(Floats inChange, Floats inFlat)
{
    const Floats distrust = inChange + inFlat;
    return distrust * distrust;
}

/// The mean of two values, each weighted by the other's distrust.
Floats Weigh(Floats inFirst, Floats inFirstDistrust, Floats inSecond, Floats inSecondDistrust)
{
    return (inFirst * inSecondDistrust + inSecond * inFirstDistrust) / (inFirstDistrust + inSecondDistrust);
}

/// The mean of four values, each weighted by the product of the others' distrusts, so that one division serves.
Floats Weigh(const std::array<Floats, 4>& inValues, const std::array<Floats, 4>& inDistrusts)
{
    const Floats firstPair = inDistrusts[0] * inDistrusts[1];
    const Floats secondPair = inDistrusts[2] * inDistrusts[3];
    const Floats weights[] = {inDistrusts[1] * secondPair, inDistrusts[0] * secondPair, inDistrusts[3] * firstPair,
                              inDistrusts[2] * firstPair};
    return (inValues[0] * weights[0] + inValues[1] * weights[1] + inValues[2] * weights[2] + inValues[3] * weights[3]) /
           (weights[0] + weights[1] + weights[2] + weights[3]);
}

bool IsRedRow(int inRow)
{
    return GetFilterChannel(0, inRow) == kRed;
}

/// The row that would share the filter's squares with the last one, had the picture an even height.
bool IsPastOddEnd(int inRow, int inHeight)
{
    return inHeight % kHalves != 0 && inRow == inHeight;
}

/// 1 at the red and blue samples of four neighbours in the row, 0 at the green ones.
Floats LacksGreen(int inRow)
{
    return IsRedRow(inRow) ? Floats{1, 0, 1, 0} : Floats{0, 1, 0, 1};
}

/// Whether any lane of the first is above that of the second, told by two halves of the comparison at once.
bool IsAnyAbove(Floats inFirst, Floats inSecond)
{
    using Halves = std::uint64_t __attribute__((vector_size(sizeof(Floats))));
    const auto above = reinterpret_cast<Halves>(inFirst > inSecond);
    return (above[0] | above[1]) != 0;
}

/// The first column of a row that holds red or blue; they alternate with green from there.
int GetFirstLackingGreen(int inRow)
{
    return IsRedRow(inRow) ? 0 : 1;
}

/// A row that holds every other column, from `inFirst`, takes beside its ends the values of the columns that mirroring
/// puts there, as far as `inReach` on each side.
void MirrorEveryOther(float* ioValues, int inWidth, int inFirst, int inReach)
{
    const int count = (inWidth - inFirst + 1) / kHalves;
    const auto toIndex = [&](int inIndex) {
        return (Reflect(kHalves * inIndex + inFirst, inWidth) - inFirst) / kHalves;
    };
    for (int outside = 1; outside <= inReach; ++outside)
    {
        ioValues[-outside] = ioValues[toIndex(-outside)];
        ioValues[count - 1 + outside] = ioValues[toIndex(count - 1 + outside)];
    }
}

/// Eight values, taken in turn from the even and the odd ones.
std::array<Floats, 2> Interleave(Floats inEven, Floats inOdd)
{
    return {__builtin_shufflevector(inEven, inOdd, 0, 4, 1, 5), __builtin_shufflevector(inEven, inOdd, 2, 6, 3, 7)};
}

/// Eight values, those lacking green at the columns where the row has red or blue and those having it between.
std::array<Floats, 2> Interleave(int inFirstLackingGreen, Floats inLacking, Floats inHaving)
{
    return inFirstLackingGreen == 0 ? Interleave(inLacking, inHaving) : Interleave(inHaving, inLacking);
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

    // Each row is taken through every step as soon as the rows that the step reads are done, so that it is still in
    // the cache, and the planes hold only the rows that are read again.
    const int width = inExposure.GetWidth();
    const Rows differenceRows = inRows.Widen(kInterpolationReach);
    const Rows mosaicRows = differenceRows.Widen(kDifferenceReach);
    if (!ReadSamples(inExposure, mosaicRows))
        return false;
    for (Plane& half : mMosaic)
        half.Shape(width / kHalves, mosaicRows, kMosaicRowsRead);
    if (inBalance.Recovers())
        mExcess.Shape(width, mosaicRows, kMosaicRowsRead);
    mDifferences.Shape(width / kSamplesPerDifference, differenceRows, kDifferenceRowsRead);
    mGreen.Shape(width / kSamplesPerDifference, differenceRows, kDifferenceRowsRead);
    for (int row = mosaicRows.mFirst; row < mosaicRows.mEnd; ++row)
    {
        ToLight(inExposure, row, inBalance);
        if (const int differenceRow = row - kDifferenceReach; differenceRow >= differenceRows.mFirst)
        {
            if (IsPastOddEnd(differenceRow, inExposure.GetHeight()))
                FindDifferencesPastOddEnd(width, differenceRow);
            else
                FindDifferences(width, differenceRow, inBalance);
        }
        if (const int lightRow = row - kDifferenceReach - kInterpolationReach; lightRow >= inRows.mFirst)
            Interpolate(lightRow, inBalance, outLight);
    }
    return true;
}

/// A square is the mean of limited codes, so that one across a clipped edge mixes two neutral sides. The recovery
/// takes what the whole codes held.
bool Demosaicer::Reduce(const Exposure& inExposure, int inDivisor, Rows inRows, Balance inBalance, Planes& outLight)
{
    const int width = outLight.GetWidth();
    const auto toLightAt = [&](const PixelRow& inCodes, int inX) {
        const Pixels aboveBlack = inCodes.Get(inX) - Grey(Splat(kBlackCode));
        const Color& perCode = inBalance.mLightPerCode;
        return Pixels{aboveBlack.mRed * perCode[kRed], aboveBlack.mGreen * perCode[kGreen],
                      aboveBlack.mBlue * perCode[kBlue]};
    };
    const Ceilings ceilings = GetCeilings(inBalance);
    if (!mBinner.Read(inExposure, inDivisor, inRows))
        return false;
    for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
    {
        const PixelRow limited = mBinner.Bin(row, ceilings);
        const float* centring = mBinner.GetCentring();
        const auto centredAt = [&](int inX) {
            const Floats shift = Load(centring + inX) * inBalance.mLightPerCode[kGreen];
            const Pixels light = toLightAt(limited, inX);
            return Pixels{light.mRed + shift, light.mGreen, light.mBlue - shift};
        };
        const PixelRow light = outLight[row];
        if (!inBalance.Recovers())
        {
            for (int x = 0; x < width; x += kLanes)
                light.Set(x, inBalance.Recover(centredAt(x)));
            continue;
        }
        const PixelRow whole = mBinner.BinAgain();
        for (int x = 0; x < width; x += kLanes)
            light.Set(x, inBalance.Recover(centredAt(x), inBalance.GetExcess(toLightAt(whole, x).GetHighest())));
    }
    return true;
}

/// Rows outside the sensor are mirrored.
bool Demosaicer::ReadSamples(const Exposure& inExposure, Rows inRows)
{
    const Rows stored = inRows.LimitTo(inExposure.GetHeight());
    SensorSample* samples =
        Reserve(mSamples, static_cast<std::size_t>(inExposure.GetWidth()) * stored.GetCount() + kPairOfLanes);
    mFirstStoredRow = stored.mFirst;
    return inExposure.ReadRows(stored.mFirst, stored.GetCount(), samples);
}

/// Columns outside the sensor are mirrored.
void Demosaicer::ToLight(const Exposure& inExposure, int inRow, Balance inBalance)
{
    using Samples = SensorSample __attribute__((vector_size(kLanes * sizeof(SensorSample))));
    const int width = inExposure.GetWidth();
    const std::ptrdiff_t storedRow = Reflect(inRow, inExposure.GetHeight()) - mFirstStoredRow;
    const SensorSample* source = mSamples.data() + storedRow * width;
    float* const targets[] = {mMosaic[0][inRow], mMosaic[1][inRow]};
    const float even = inBalance.mLightPerCode[GetFilterChannel(0, inRow)];
    const float odd = inBalance.mLightPerCode[GetFilterChannel(1, inRow)];
    for (int x = 0; x < width; x += kPairOfLanes)
    {
        std::array<Floats, kHalves> limited{};
        for (int half = 0; half < kHalves; ++half)
        {
            const int column = x + half * kLanes;
            Samples codes;
            std::memcpy(&codes, source + column, sizeof codes);
            const Floats aboveBlack = ToFloats(__builtin_convertvector(codes, Ints)) - kBlackCode;
            const Floats light = aboveBlack * Floats{even, odd, even, odd};
            limited[half] = inBalance.Limit(light);
            if (inBalance.Recovers())
                Store(mExcess[inRow] + column, inBalance.GetExcess(light));
        }
        Store(targets[0] + x / kHalves, __builtin_shufflevector(limited[0], limited[1], 0, 2, 4, 6));
        Store(targets[1] + x / kHalves, __builtin_shufflevector(limited[0], limited[1], 1, 3, 5, 7));
    }
    for (int half = 0; half < kHalves; ++half)
        MirrorEveryOther(targets[half], width, half, kHalfReach);
    if (inBalance.Recovers())
        mExcess.MirrorMargins(inRow);
}

/// Green at a red or blue sample is guessed from each side apart, each guess weighted by how little the picture
/// changes on its side: the sides of an edge that the sample is on outweigh those across it, even at a corner or at
/// the end of a fine line. A full sample beside full green is full in green as well: at the corner of a clipped area
/// every side crosses an edge, and the guess would give the corner a colour. Only the red or blue half of a row is
/// guessed at, eight columns at a time, each kind of row apart so that the columns that it reads are known.
void Demosaicer::FindDifferences(int inWidth, int inRow, Balance inBalance)
{
    std::array<std::array<const float*, 2 * kDifferenceReach + 1>, kHalves> rows{};
    for (int half = 0; half < kHalves; ++half)
        for (int offset = -kDifferenceReach; offset <= kDifferenceReach; ++offset)
            rows[half][kDifferenceReach + offset] = mMosaic[half][inRow + offset];
    float* differences = mDifferences[inRow];
    float* greens = mGreen[inRow];
    const Floats full = Splat(inBalance.mClipLevel);
    const auto findAll = [&](auto inFirstLacking) {
        for (int x = 0; x < inWidth; x += kPairOfLanes)
        {
            const auto at = [&](int inRight, int inDown) {
                const int column = inFirstLacking + inRight, half = column & 1;
                return Load(rows[half][kDifferenceReach + inDown] + x / kHalves + (column - half) / kHalves);
            };
            const Floats center = at(0, 0);
            const Floats flat = kFlatShare * center + kDarkestChange;
            // The sides in the order of the axes, first the one before the sample and then the one after it.
            constexpr int kSides = kHalves * kAxes.size();
            const auto toSide = [](int inSide, int inSteps) {
                const int toward = inSide % kHalves == 0 ? -inSteps : inSteps;
                return std::pair{toward * kAxes[inSide / kHalves].first, toward * kAxes[inSide / kHalves].second};
            };
            const auto nearGreen = [&](int inSide) { return std::apply(at, toSide(inSide, 1)); };
            const auto ownChange = [&](int inSide) { return Abs(center - std::apply(at, toSide(inSide, 2))); };
            const auto greenChange = [&](int inSide) {
                return Abs(nearGreen(inSide) - std::apply(at, toSide(inSide, 3)));
            };
            // The step across the sample is the same for opposite sides and counts half: beside an edge along a row
            // the sample's own colour may not change, and only that step tells the row from its neighbour.
            std::array<Floats, kAxes.size()> across{};
            for (std::size_t axis = 0; axis < kAxes.size(); ++axis)
                across[axis] = Abs(nearGreen(kHalves * axis + 1) - nearGreen(kHalves * axis)) / 2;
            std::array<Floats, kSides> guesses{};
            std::array<Floats, kSides> distrusts{};
            for (int side = 0; side < kSides; ++side)
            {
                // The nearest green, bent by how the sample's own colour changes towards it.
                guesses[side] = nearGreen(side) + (center - std::apply(at, toSide(side, 2))) / 2;
                distrusts[side] = Distrust(ownChange(side) + (across[side / kHalves] + greenChange(side)), flat);
            }
            // At a corner both axes cross an edge, and the step that they share tells no side from another. What does
            // is that the sides within the sample's own area meet at a right angle: each is trusted as far as a side
            // across from it has the same green and is trusted itself. Away from corners nothing of this is counted.
            const Floats lowestGreen = Min(Min(at(-1, 0), at(1, 0)), Min(at(0, -1), at(0, 1)));
            const Floats shared =
                Max(Min(across[0], across[1]) - (kCornerShare * lowestGreen + kCornerFloor), Floats{});
            if (IsAnyAbove(shared, Floats{})) [[unlikely]]
            {
                for (int side = 0; side < kSides; ++side)
                {
                    const int before = kHalves * (1 - side / kHalves), after = before + 1;
                    const auto agreeing = [&](int inSide) {
                        return Abs(nearGreen(side) - nearGreen(inSide)) + ownChange(inSide) + greenChange(inSide);
                    };
                    const Floats corner = Min(Min(agreeing(before), agreeing(after)), kCornerGain * shared);
                    const Floats alone = ownChange(side) + ((across[side / kHalves] - shared) + greenChange(side));
                    distrusts[side] = Distrust(alone + corner, flat);
                }
            }
            const Floats fullestGreen = Max(Max(at(-1, 0), at(1, 0)), Max(at(0, -1), at(0, 1)));
            // Kept between its neighbours: beside a highlight, an overshoot in linear light is a black fringe.
            const Floats guess = Min(Max(Weigh(guesses, distrusts), lowestGreen), fullestGreen);
            const Ints fullInGreen = (center >= full) & (fullestGreen >= full);
            const Floats difference = center - (fullInGreen ? full : guess);
            Store(differences + x / kSamplesPerDifference, difference);
            Store(greens + x / kSamplesPerDifference, center - difference);
        }
    };
    if (GetFirstLackingGreen(inRow) == 0)
        findAll(std::integral_constant<int, 0>{});
    else
        findAll(std::integral_constant<int, 1>{});
    MirrorEveryOther(mDifferences[inRow], inWidth, GetFirstLackingGreen(inRow), kInterpolationReach);
    MirrorEveryOther(mGreen[inRow], inWidth, GetFirstLackingGreen(inRow), kInterpolationReach);
}

/// Past the last row of a picture of odd height the mirrored samples belong to another square of the filter than that
/// row, and a guess of their green from mirrored rows would carry the step between the squares into the last row's red
/// and blue. The nearest green of each is the last row's own, beside it.
void Demosaicer::FindDifferencesPastOddEnd(int inWidth, int inRow)
{
    const int first = GetFirstLackingGreen(inRow);
    const float* samples = mMosaic[first][inRow];
    const float* greensBeside = mMosaic[first][inRow - 1];
    float* differences = mDifferences[inRow];
    float* greens = mGreen[inRow];
    for (int index = 0; index < (inWidth - first + 1) / kHalves; index += kLanes)
    {
        const Floats green = Load(greensBeside + index);
        Store(greens + index, green);
        Store(differences + index, Load(samples + index) - green);
    }
    MirrorEveryOther(differences, inWidth, first, kInterpolationReach);
    MirrorEveryOther(greens, inWidth, first, kInterpolationReach);
}

/// Red and blue follow green, by their differences from it at the nearest samples of their colour. Each difference
/// is weighted by how close its green is to this pixel's, so that none is taken across an edge. At a red or blue
/// sample the other colour is at the corners; at a green one, one colour is beside it and the other above and below.
/// The two halves of a row are worked on apart, eight columns at a time, and each kind of row apart. The light is
/// limited already, so a clipped edge has no difference to spread.
void Demosaicer::Interpolate(int inRow, Balance inBalance, Planes& outLight)
{
    const float* differences[] = {mDifferences[inRow - 1], mDifferences[inRow], mDifferences[inRow + 1]};
    const float* greens[] = {mGreen[inRow - 1], mGreen[inRow], mGreen[inRow + 1]};
    const float* mosaic = mMosaic[GetFirstLackingGreen(inRow) == 0 ? 1 : 0][inRow];
    const PixelRow light = outLight[inRow];
    const int width = outLight.GetWidth();
    const auto interpolateAll = [&](auto inFirstLacking, auto inRecovers) {
        for (int x = 0; x < width; x += kPairOfLanes)
        {
            // Every value read from the rows about this one is at a red or blue sample.
            const auto atRedOrBlue = [&](const float* const* inRows, int inColumn, int inRight, int inDown) {
                // Rows of the other kind hold red or blue at the other columns.
                const int firstLacking = inDown == 0 ? inFirstLacking : 1 - inFirstLacking;
                return Load(inRows[1 + inDown] + (x + inColumn + inRight - firstLacking) / kSamplesPerDifference);
            };
            const auto difference = [&](int inColumn, int inRight, int inDown) {
                return atRedOrBlue(differences, inColumn, inRight, inDown);
            };
            const auto distrust = [&](int inColumn, int inRight, int inDown, Floats inGreen, Floats inFlat) {
                return Distrust(Abs(atRedOrBlue(greens, inColumn, inRight, inDown) - inGreen), inFlat);
            };

            // At red or blue: its own colour, and the other at the corners.
            const int lacking = inFirstLacking;
            const Floats lackingGreen = atRedOrBlue(greens, lacking, 0, 0);
            const Floats lackingFlat = kFlatShare * lackingGreen + kDarkestChange;
            const auto corner = [&](int inRight, int inDown) { return difference(lacking, inRight, inDown); };
            const auto cornerDistrust = [&](int inRight, int inDown) {
                return distrust(lacking, inRight, inDown, lackingGreen, lackingFlat);
            };
            const Floats lackingOwn = lackingGreen + corner(0, 0);
            const Floats lackingOther =
                lackingGreen +
                Weigh({corner(-1, -1), corner(1, -1), corner(-1, 1), corner(1, 1)},
                      {cornerDistrust(-1, -1), cornerDistrust(1, -1), cornerDistrust(-1, 1), cornerDistrust(1, 1)});

            // At green: the colour of its row beside it, and the other above and below.
            const int having = 1 - inFirstLacking;
            const Floats havingGreen = Load(mosaic + x / kHalves);
            const Floats havingFlat = kFlatShare * havingGreen + kDarkestChange;
            const auto pair = [&](int inRight, int inDown) {
                return Weigh(
                    difference(having, -inRight, -inDown), distrust(having, -inRight, -inDown, havingGreen, havingFlat),
                    difference(having, inRight, inDown), distrust(having, inRight, inDown, havingGreen, havingFlat));
            };
            const Floats havingOwn = havingGreen + pair(1, 0);
            const Floats havingOther = havingGreen + pair(0, 1);

            const std::array<Floats, 2> own = Interleave(inFirstLacking, lackingOwn, havingOwn);
            const std::array<Floats, 2> other = Interleave(inFirstLacking, lackingOther, havingOther);
            const std::array<Floats, 2> green = Interleave(inFirstLacking, lackingGreen, havingGreen);
            for (int half = 0; half < 2; ++half)
            {
                const int column = x + half * kLanes;
                // Red rows are those that begin with a colour that lacks green.
                const Pixels pixels = inFirstLacking == 0 ? Pixels{own[half], green[half], other[half]}
                                                          : Pixels{other[half], green[half], own[half]};
                if constexpr (inRecovers)
                    light.Set(column, inBalance.Recover(pixels, GetHighestExcess(inRow, column)));
                else
                    light.Set(column, inBalance.Recover(pixels));
            }
        }
    };
    // A loop for each kind of row and each way of recovering, so that none of them carries the others' work.
    const auto forEachRecovery = [&](auto inFirstLacking) {
        if (inBalance.Recovers())
            interpolateAll(inFirstLacking, std::true_type{});
        else
            interpolateAll(inFirstLacking, std::false_type{});
    };
    if (GetFirstLackingGreen(inRow) == 0)
        forEachRecovery(std::integral_constant<int, 0>{});
    else
        forEachRecovery(std::integral_constant<int, 1>{});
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

} // namespace VireoSDK
