#include "HistogramData.h"

#include <algorithm>
#include <functional>

namespace Kestrel::Dialog {
namespace {

struct Pixel
{
    std::uint8_t mBlue, mGreen, mRed, mUnused;
};

/// Neighbours mostly fall into one bin, where each count would wait for the one before. So they take turns.
constexpr int kTallies = 4;

void Count(Pixel inPixel, HistogramData& ioTally)
{
    ++ioTally.mBlue.mBins[inPixel.mBlue];
    ++ioTally.mGreen.mBins[inPixel.mGreen];
    ++ioTally.mRed.mBins[inPixel.mRed];
}

void CountRow(const Pixel* inRow, int inWidth, std::array<HistogramData, kTallies>& ioTallies)
{
    int x = 0;
    for (; x + kTallies <= inWidth; x += kTallies)
#pragma GCC unroll kTallies
        for (int tally = 0; tally < kTallies; ++tally)
            Count(inRow[x + tally], ioTallies[tally]);
    for (; x < inWidth; ++x)
        Count(inRow[x], ioTallies.front());
}

} // namespace

void HistogramData::Compute(Frix inFrix)
{
    Reset();
    if (!inFrix)
        return;

    const FrixRecord frame = **inFrix;
    const auto* firstRow = static_cast<const std::byte*>(frame.mPixels);
    std::array<HistogramData, kTallies> tallies;
    for (std::ptrdiff_t y = 0; y < frame.mHeight; ++y)
        CountRow(reinterpret_cast<const Pixel*>(firstRow + y * frame.mRowBytes), frame.mWidth, tallies);

    for (const auto channel : {&HistogramData::mRed, &HistogramData::mGreen, &HistogramData::mBlue})
    {
        HistogramSeries& series = this->*channel;
        for (const HistogramData& tally : tallies)
            std::ranges::transform(series.mBins, (tally.*channel).mBins, series.mBins.begin(), std::plus());
        series.mMaximum = std::ranges::max(series.mBins);
    }
}

HistogramSeries IntersectHistograms(const HistogramSeries& inFirst, const HistogramSeries& inSecond)
{
    HistogramSeries overlap;
    std::ranges::transform(inFirst.mBins, inSecond.mBins, overlap.mBins.begin(), std::ranges::min);
    overlap.mMaximum = std::ranges::max(overlap.mBins);
    return overlap;
}

} // namespace Kestrel::Dialog
