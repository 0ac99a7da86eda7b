#include "HistogramData.h"

#include "velacore/Threads.h"

#include <algorithm>
#include <atomic>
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

std::ptrdiff_t CountBands(const FrixRecord& inFrame)
{
    return (std::max(inFrame.mHeight, 0) + kRowsPerBand - 1) / kRowsPerBand;
}

/// Adds one count to another, bin by bin; the maxima are left for the end.
void Add(const HistogramData& inCount, HistogramData& ioSum)
{
    for (const auto channel : {&HistogramData::mRed, &HistogramData::mGreen, &HistogramData::mBlue})
        std::ranges::transform((ioSum.*channel).mBins, (inCount.*channel).mBins, (ioSum.*channel).mBins.begin(),
                               std::plus());
}

/// The bands of one frame, which the calling thread and the workers take in turn until none is left. The caller
/// waits only for bands that a worker has taken, never for a worker to start, so a busy pool cannot hold it up.
class BandCount
{
public:
    BandCount(const FrixRecord& inFrame, std::size_t inParticipants)
        : mFrame(inFrame), mBandCount(CountBands(inFrame)), mCounts(inParticipants)
    {
    }

    /// The frame is read only inside a band that was taken before the caller's wait ended. Each participant counts
    /// into tallies of its own, in its own cache, and hands their sum over with the bands that it took.
    void TakeBands(std::size_t inParticipant)
    {
        Tallies tallies{};
        std::ptrdiff_t counted = 0;
        for (std::ptrdiff_t band = mNextBand++; band < mBandCount; band = mNextBand++, ++counted)
            CountBand(band, tallies);
        if (counted == 0)
            return;

        for (const HistogramData& tally : tallies)
            Add(tally, mCounts[inParticipant]);
        if ((mBandsDone += counted) == mBandCount)
            mBandsDone.notify_one();
    }

    void WaitForAllBands()
    {
        for (std::ptrdiff_t done = mBandsDone; done < mBandCount; done = mBandsDone)
            mBandsDone.wait(done);
    }

    void SumInto(HistogramData& ioData) const
    {
        for (const HistogramData& count : mCounts)
            Add(count, ioData);
        for (const auto channel : {&HistogramData::mRed, &HistogramData::mGreen, &HistogramData::mBlue})
            (ioData.*channel).mMaximum = std::ranges::max((ioData.*channel).mBins);
    }

private:
    void CountBand(std::ptrdiff_t inBand, Tallies& ioTallies) const
    {
        const auto* firstRow = static_cast<const std::byte*>(mFrame.mPixels);
        const std::ptrdiff_t end = std::min<std::ptrdiff_t>((inBand + 1) * kRowsPerBand, mFrame.mHeight);
        for (std::ptrdiff_t y = inBand * kRowsPerBand; y < end; ++y)
            CountRow(reinterpret_cast<const Pixel*>(firstRow + y * mFrame.mRowBytes), mFrame.mWidth, ioTallies);
    }

    const FrixRecord mFrame;
    const std::ptrdiff_t mBandCount;
    std::vector<HistogramData> mCounts; ///< One for each participant, the caller first.
    std::atomic<std::ptrdiff_t> mNextBand{0};
    std::atomic<std::ptrdiff_t> mBandsDone{0};
};

} // namespace

void HistogramData::Compute(Frix inFrix)
{
    Reset();
    if (!inFrix)
        return;

    const FrixRecord frame = **inFrix;
    const std::size_t workers = velacore::threads::CountUsableCores() - 1;
    const auto bands = static_cast<std::size_t>(CountBands(frame));
    const std::size_t helpers = std::min(workers, bands > 0 ? bands - 1 : 0);

    const auto count = std::make_shared<BandCount>(frame, helpers + 1);
    const velacore::threads::AsyncExecutorPtr pool = velacore::threads::GetCPUBoundExecutor();
    for (std::size_t helper = 1; helper <= helpers; ++helper)
        pool->Post([count, helper] { count->TakeBands(helper); });
    count->TakeBands(0);
    count->WaitForAllBands();
    count->SumInto(*this);
}

HistogramSeries IntersectHistograms(const HistogramSeries& inFirst, const HistogramSeries& inSecond)
{
    HistogramSeries overlap;
    std::ranges::transform(inFirst.mBins, inSecond.mBins, overlap.mBins.begin(), std::ranges::min);
    overlap.mMaximum = std::ranges::max(overlap.mBins);
    return overlap;
}

} // namespace Kestrel::Dialog
