#include "Binning.h"

#include <bit>

namespace R3DSDK {
namespace {

constexpr int kFirstMeans = 0;
constexpr int kSecondMeans = 1;

/// Where a colour's change is looked at: from the side before a square to its first sample, from there to its last,
/// and from there past the side after it.
constexpr int kBefore = 0;
constexpr int kAcross = 1;
constexpr int kAfter = 2;
constexpr int kLooks = 3;

/// Codes are held to their ceilings while they are 16 bits wide, eight at a time, and summed as two vectors of four.
constexpr int kCodesPerStep = 2 * kLanes;
using Codes = SensorSample __attribute__((vector_size(kCodesPerStep * sizeof(SensorSample))));
using SignedCodes = std::int16_t __attribute__((vector_size(kCodesPerStep * sizeof(std::int16_t))));
constexpr SensorSample kSignBit = 0x8000;

Ints LoadSums(const std::int32_t* inSums)
{
    Ints sums;
    std::memcpy(&sums, inSums, sizeof sums);
    return sums;
}

int RoundUpToStep(int inCount)
{
    return (inCount + kCodesPerStep - 1) / kCodesPerStep * kCodesPerStep;
}

/// With the top bit flipped, codes keep their order as signed numbers, whose minimum every processor has.
SignedCodes ToSigned(Codes inCodes)
{
    return std::bit_cast<SignedCodes>(inCodes ^ kSignBit);
}

Codes Limit(Codes inCodes, SignedCodes inCeilings)
{
    const SignedCodes codes = ToSigned(inCodes);
    return std::bit_cast<Codes>(codes < inCeilings ? codes : inCeilings) ^ kSignBit;
}

/// Adds eight codes, held to their ceilings and widened by interleaving them with zeros, to two vectors of sums, or
/// takes them away. The first row has no sums to add to.
template <bool kFirst, bool kTakeAway = false>
void AddLimited(const SensorSample* inCodes, SignedCodes inCeilings, std::int32_t* ioSums)
{
    static_assert(std::endian::native == std::endian::little, "a code and a zero after it make a 32-bit code");
    Codes codes;
    std::memcpy(&codes, inCodes, sizeof codes);
    const Codes limited = Limit(codes, inCeilings);
    Ints low = std::bit_cast<Ints>(__builtin_shufflevector(limited, Codes{}, 0, 8, 1, 9, 2, 10, 3, 11));
    Ints high = std::bit_cast<Ints>(__builtin_shufflevector(limited, Codes{}, 4, 12, 5, 13, 6, 14, 7, 15));
    if constexpr (kTakeAway)
    {
        low = -low;
        high = -high;
    }
    if constexpr (!kFirst)
    {
        low += LoadSums(ioSums);
        high += LoadSums(ioSums + kLanes);
    }
    std::memcpy(ioSums, &low, sizeof low);
    std::memcpy(ioSums + kLanes, &high, sizeof high);
}

/// Adds up every other row, column by column, each code held to the ceiling of its column. Whole steps are summed.
void SumAlternateRows(const SensorSample* inFirstRow, int inWidth, int inRows, Codes inCeilings, std::int32_t* outSums)
{
    const SignedCodes ceilings = ToSigned(inCeilings);
    for (int x = 0; x < inWidth; x += kCodesPerStep)
        AddLimited<true>(inFirstRow + x, ceilings, outSums + x);
    for (std::ptrdiff_t row = 2; row < inRows; row += 2)
    {
        for (int x = 0; x < inWidth; x += kCodesPerStep)
            AddLimited<false>(inFirstRow + row * inWidth + x, ceilings, outSums + x);
    }
}

/// What one row of a kind holds more than another, column by column, both held to the ceilings.
void Subtract(const SensorSample* inRow, const SensorSample* inOther, int inWidth, Codes inCeilings,
              std::int32_t* outDifferences)
{
    const SignedCodes ceilings = ToSigned(inCeilings);
    for (int x = 0; x < inWidth; x += kCodesPerStep)
    {
        AddLimited<true>(inRow + x, ceilings, outDifferences + x);
        AddLimited<false, true>(inOther + x, ceilings, outDifferences + x);
    }
}

/// How far beyond its squares the centring looks: to the next sample of each colour.
constexpr int kReachBeyond = 2;

/// The ceilings of the colours in a row of one kind, as its codes alternate.
Codes Alternate(const Ceilings& inCeilings, int inEven, int inOdd)
{
    const SensorSample even = inCeilings[inEven], odd = inCeilings[inOdd];
    return Codes{even, odd, even, odd, even, odd, even, odd};
}

} // namespace

int GetDivisor(SdkDecodeMode inMode)
{
    switch (inMode)
    {
    case SdkDecodeMode::FullPremium:
        return 1;
    case SdkDecodeMode::HalfPremium:
    case SdkDecodeMode::HalfGood:
        return 2;
    case SdkDecodeMode::QuarterGood:
        return 4;
    case SdkDecodeMode::EighthGood:
        return 8;
    case SdkDecodeMode::SixteenthGood:
        return 16;
    }
    return 0;
}

bool Binner::Read(const Exposure& inExposure, int inSide, Rows inRows)
{
    mWidth = inExposure.GetWidth();
    mHeight = inExposure.GetHeight();
    mSide = inSide;
    // Rows beyond each side of the squares, mirrored outside the sensor.
    mRead = Rows{inRows.mFirst * inSide, inRows.mEnd * inSide}.Widen(kReachBeyond).LimitTo(mHeight);
    // Whole steps are summed, so the last row has room after it.
    const std::size_t samples = static_cast<std::size_t>(mWidth) * std::max(mRead.GetCount(), 0) + kCodesPerStep;
    mMeans.Shape(mWidth / inSide, {kFirstMeans, kSecondMeans + 1});
    return inRows.GetCount() <= 0 || inExposure.ReadRows(mRead.mFirst, mRead.GetCount(), Reserve(mSamples, samples));
}

PixelRow Binner::Bin(int inRow, const Ceilings& inCeilings)
{
    mRow = inRow;
    return Average(inCeilings, kFirstMeans);
}

PixelRow Binner::BinAgain(const Ceilings& inCeilings)
{
    return Average(inCeilings, kSecondMeans);
}

const SensorSample* Binner::GetSamples(int inRow) const
{
    return mSamples.data() + static_cast<std::size_t>(Reflect(inRow, mHeight) - mRead.mFirst) * mWidth;
}

PixelRow Binner::Average(const Ceilings& inCeilings, int inMeans)
{
    // The rows of a square are all on the sensor.
    const SensorSample* firstRow = GetSamples(mRow * mSide);
    const int sumsPerRow = RoundUpToStep(mWidth);
    std::int32_t* redGreen = Reserve(mSums, static_cast<std::size_t>(sumsPerRow) * 2);
    std::int32_t* greenBlue = redGreen + sumsPerRow;
    mCeilings = inCeilings;
    SumAlternateRows(firstRow, mWidth, mSide, Alternate(mCeilings, kRed, kGreen), redGreen);
    SumAlternateRows(firstRow + mWidth, mWidth, mSide, Alternate(mCeilings, kGreen, kBlue), greenBlue);

    const int squares = mWidth / mSide;
    const float shareOfRed = 4.f / static_cast<float>(mSide * mSide);
    const PixelRow means = mMeans[inMeans];
    float* splits = inMeans == kFirstMeans ? Reserve(mSplits, static_cast<std::size_t>(squares) + kLanes) : nullptr;
    for (int square = 0; square < squares; ++square)
    {
        Ints sums = {};
        for (int column = square * mSide; column < (square + 1) * mSide; column += 2)
            sums += Ints{redGreen[column], redGreen[column + 1], greenBlue[column], greenBlue[column + 1]};
        const Floats mean = ToFloats(sums) * shareOfRed;
        means.mRed[square] = mean[0];
        means.mGreen[square] = (mean[1] + mean[2]) / 2;
        means.mBlue[square] = mean[3];
        if (splits)
            splits[square] = (mean[1] - mean[2]) / 2;
    }
    return means;
}

/// Detail that changes along the rows is held alike by red and the green in its columns, and by blue and the other
/// green; detail that changes down the columns pairs them by rows instead. Which of the pairings holds is told by how
/// much red and blue change, between neighbouring samples of their colour, inside the square and across the quieter of
/// its two sides: an edge along a side would seem to be detail in the square.
const float* Binner::GetCentring()
{
    const int top = mRow * mSide;
    const int last = mSide - 2; ///< Of red's rows and columns in a square; blue's is the next.
    const int sumsPerRow = RoundUpToStep(mWidth);
    const std::int32_t* redGreen = mSums.data();
    const std::int32_t* greenBlue = redGreen + sumsPerRow;
    // From a row of red to the next one beyond, or to the square's last: before, across and after the square.
    const std::array<std::pair<int, int>, kLooks> looks = {{{-2, 0}, {0, last}, {last, last + 2}}};
    std::int32_t* changes = Reserve(mChanges, static_cast<std::size_t>(sumsPerRow) * 2 * kLooks);
    const auto changesOf = [&](int inLook, int inColor) { return changes + (2 * inLook + inColor) * sumsPerRow; };
    for (int look = 0; look < kLooks; ++look)
    {
        const auto [from, to] = looks[look];
        Subtract(GetSamples(top + to), GetSamples(top + from), mWidth, Alternate(mCeilings, kRed, kGreen),
                 changesOf(look, 0));
        Subtract(GetSamples(top + to + 1), GetSamples(top + from + 1), mWidth, Alternate(mCeilings, kGreen, kBlue),
                 changesOf(look, 1));
    }

    const int squares = mWidth / mSide;
    for (int square = 0; square < squares; ++square)
    {
        const int left = square * mSide;
        const auto column = [&](int inOffset) { return Reflect(left + inOffset, mWidth); };
        std::array<float, kLooks> along{}, down{};
        for (int look = 0; look < kLooks; ++look)
        {
            const auto [from, to] = looks[look];
            along[look] = std::abs(static_cast<float>(redGreen[column(to)] - redGreen[column(from)])) +
                          std::abs(static_cast<float>(greenBlue[column(to + 1)] - greenBlue[column(from + 1)]));
            std::int32_t red = 0, blue = 0;
            for (int offset = 0; offset < mSide; offset += 2)
            {
                red += changesOf(look, 0)[left + offset];
                blue += changesOf(look, 1)[left + offset + 1];
            }
            down[look] = std::abs(static_cast<float>(red)) + std::abs(static_cast<float>(blue));
        }
        const float alongRows = along[kAcross] + std::min(along[kBefore], along[kAfter]);
        const float downColumns = down[kAcross] + std::min(down[kBefore], down[kAfter]);
        // 1 where the picture changes only along the rows, -1 where only down the columns.
        mSplits[square] *= (alongRows - downColumns) / std::max(alongRows + downColumns, 1.f);
    }
    return mSplits.data();
}

} // namespace R3DSDK
