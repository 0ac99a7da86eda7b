#include "HistogramData.h"

#include "velacore/Threads.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Kestrel::Dialog {
namespace {

struct Pixel
{
    std::uint8_t mBlue, mGreen, mRed, mUnused;
};

/// Neighbours mostly fall into one bin, where each count would wait for the one before. So they take turns.
constexpr int kTallies = 4;
using Tallies = std::array<HistogramData, kTallies>;

/// Enough rows that handing a band over costs little beside counting it, and few enough that the workers who start
/// late still find bands, and that the caller does not wait long for the last one.
constexpr std::ptrdiff_t kRowsPerBand = 8;

void Count(Pixel inPixel, HistogramData& ioTally)
{
    ++ioTally.mBlue.mBins[inPixel.mBlue];
    ++ioTally.mGreen.mBins[inPixel.mGreen];
    ++ioTally.mRed.mBins[inPixel.mRed];
}

void CountRow(const Pixel* inRow, int inWidth, Tallies& ioTallies)
{
    int x = 0;
    for (; x + kTallies <= inWidth; x += kTallies)
#pragma GCC unroll kTallies
        for (int tally = 0; tally < kTallies; ++tally)
            Count(inRow[x + tally], ioTallies[tally]);
    for (; x < inWidth; ++x)
        Count(inRow[x], ioTallies.front());
}

void CountBand(const FrixRecord& inFrame, std::ptrdiff_t inBand, Tallies& ioTallies)
{
    const auto* firstRow = static_cast<const std::byte*>(inFrame.mPixels);
    const std::ptrdiff_t end = std::min<std::ptrdiff_t>((inBand + 1) * kRowsPerBand, inFrame.mHeight);
    for (std::ptrdiff_t y = inBand * kRowsPerBand; y < end; ++y)
        CountRow(reinterpret_cast<const Pixel*>(firstRow + y * inFrame.mRowBytes), inFrame.mWidth, ioTallies);
}

/// Adds one count to another, bin by bin; the maxima are left for the end.
void Add(const HistogramData& inCount, HistogramData& ioSum)
{
    for (const auto channel : {&HistogramData::mRed, &HistogramData::mGreen, &HistogramData::mBlue})
        std::ranges::transform((ioSum.*channel).mBins, (inCount.*channel).mBins, (ioSum.*channel).mBins.begin(),
                               std::plus());
}

} // namespace

void HistogramData::Compute(Frix inFrix)
{
    Reset();
    if (!inFrix)
        return;

    // The rows are shared out over the band helpers; each thread counts into tallies of its own, and sums them itself.
    const FrixRecord frame = **inFrix;
    std::vector<Tallies> tallies(velacore::threads::CountUsableCores());
    velacore::threads::ShareBands(
        (std::max(frame.mHeight, 0) + kRowsPerBand - 1) / kRowsPerBand,
        [&](std::ptrdiff_t inBand, std::size_t inParticipant) { CountBand(frame, inBand, tallies[inParticipant]); },
        [&](std::size_t inParticipant) {
            Tallies& own = tallies[inParticipant];
            for (std::size_t tally = 1; tally < own.size(); ++tally)
                Add(own[tally], own.front());
        });

    for (const Tallies& counted : tallies)
        Add(counted.front(), *this);
    for (const auto channel : {&HistogramData::mRed, &HistogramData::mGreen, &HistogramData::mBlue})
        (this->*channel).mMaximum = std::ranges::max((this->*channel).mBins);
}

HistogramSeries IntersectHistograms(const HistogramSeries& inFirst, const HistogramSeries& inSecond)
{
    HistogramSeries overlap;
    std::ranges::transform(inFirst.mBins, inSecond.mBins, overlap.mBins.begin(), std::ranges::min);
    overlap.mMaximum = std::ranges::max(overlap.mBins);
    return overlap;
}

} // namespace Kestrel::Dialog
