#include "Binning.h"

namespace R3DSDK {
namespace {

/// Adds up every other row, column by column.
void SumAlternateRows(const SensorSample* inFirstRow, int inWidth, int inRows, std::int32_t* outSums)
{
    std::copy_n(inFirstRow, inWidth, outSums);
    for (std::ptrdiff_t row = 2; row < inRows; row += 2)
        std::transform(outSums, outSums + inWidth, inFirstRow + row * inWidth, outSums, std::plus());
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

std::optional<PixelRow> Binner::Bin(const Exposure& inExposure, int inSide, int inRow)
{
    const int width = inExposure.GetWidth();
    SensorSample* samples = Reserve(mSamples, static_cast<std::size_t>(width) * inSide);
    if (!inExposure.ReadRows(inRow * inSide, inSide, samples))
        return std::nullopt;

    std::int32_t* redGreen = Reserve(mSums, static_cast<std::size_t>(width) * 2);
    std::int32_t* greenBlue = redGreen + width;
    SumAlternateRows(samples, width, inSide, redGreen);
    SumAlternateRows(samples + width, width, inSide, greenBlue);

    const int squares = width / inSide;
    const float shareOfRed = 4.f / static_cast<float>(inSide * inSide);
    mMeans.Shape(squares, {0, 1});
    const PixelRow means = mMeans[0];
    for (int square = 0; square < squares; ++square)
    {
        Ints sums = {};
        for (int column = square * inSide; column < (square + 1) * inSide; column += 2)
            sums += Ints{redGreen[column], redGreen[column + 1], greenBlue[column], greenBlue[column + 1]};
        const Floats mean = ToFloats(sums) * shareOfRed;
        means.mRed[square] = mean[0];
        means.mGreen[square] = (mean[1] + mean[2]) / 2;
        means.mBlue[square] = mean[3];
    }
    return means;
}

} // namespace R3DSDK
