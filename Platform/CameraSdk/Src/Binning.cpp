#include "Binning.h"

#include <bit>

namespace R3DSDK {
namespace {

constexpr int kFirstMeans = 0;
constexpr int kSecondMeans = 1;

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

/// Adds eight codes, held to their ceilings and widened by interleaving them with zeros, to two vectors of sums.
/// The first row has no sums to add to.
template <bool kFirst>
void AddLimited(const SensorSample* inCodes, SignedCodes inCeilings, std::int32_t* ioSums)
{
    static_assert(std::endian::native == std::endian::little, "a code and a zero after it make a 32-bit code");
    Codes codes;
    std::memcpy(&codes, inCodes, sizeof codes);
    const Codes limited = Limit(codes, inCeilings);
    Ints low = std::bit_cast<Ints>(__builtin_shufflevector(limited, Codes{}, 0, 8, 1, 9, 2, 10, 3, 11));
    Ints high = std::bit_cast<Ints>(__builtin_shufflevector(limited, Codes{}, 4, 12, 5, 13, 6, 14, 7, 15));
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
    mSide = inSide;
    mRows = inRows;
    // Whole steps are summed, so the last row has room after it.
    const std::size_t rows = static_cast<std::size_t>(inRows.GetCount()) * inSide;
    SensorSample* samples = Reserve(mSamples, static_cast<std::size_t>(mWidth) * rows + kCodesPerStep);
    mMeans.Shape(mWidth / inSide, {kFirstMeans, kSecondMeans + 1});
    return inRows.GetCount() <= 0 || inExposure.ReadRows(inRows.mFirst * inSide, static_cast<int>(rows), samples);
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

PixelRow Binner::Average(const Ceilings& inCeilings, int inMeans)
{
    const SensorSample* firstRow =
        mSamples.data() + static_cast<std::size_t>(mRow - mRows.mFirst) * mSide * static_cast<std::size_t>(mWidth);
    const int sumsPerRow = RoundUpToStep(mWidth);
    std::int32_t* redGreen = Reserve(mSums, static_cast<std::size_t>(sumsPerRow) * 2);
    std::int32_t* greenBlue = redGreen + sumsPerRow;
    const auto alternate = [&](int inEven, int inOdd) {
        const SensorSample even = inCeilings[inEven], odd = inCeilings[inOdd];
        return Codes{even, odd, even, odd, even, odd, even, odd};
    };
    SumAlternateRows(firstRow, mWidth, mSide, alternate(kRed, kGreen), redGreen);
    SumAlternateRows(firstRow + mWidth, mWidth, mSide, alternate(kGreen, kBlue), greenBlue);

    const int squares = mWidth / mSide;
    const float shareOfRed = 4.f / static_cast<float>(mSide * mSide);
    const PixelRow means = mMeans[inMeans];
    for (int square = 0; square < squares; ++square)
    {
        Ints sums = {};
        for (int column = square * mSide; column < (square + 1) * mSide; column += 2)
            sums += Ints{redGreen[column], redGreen[column + 1], greenBlue[column], greenBlue[column + 1]};
        const Floats mean = ToFloats(sums) * shareOfRed;
        means.mRed[square] = mean[0];
        means.mGreen[square] = (mean[1] + mean[2]) / 2;
        means.mBlue[square] = mean[3];
    }
    return means;
}

} // namespace R3DSDK
