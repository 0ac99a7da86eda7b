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

/// Enough rows that handing a band over costs little beside counting it.
constexpr std::ptrdiff_t kRowsPerBand = 32;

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

/// The bands of one frame, which the calling thread and the workers take in turn until none is left. The caller
/// waits only for bands that a worker has taken, never for a worker to start, so a busy pool cannot hold it up.
class BandCount
{
public:
    BandCount(const FrixRecord& inFrame, std::size_t inParticipants)
        : mFrame(inFrame), mBandCount(CountBands(inFrame)), mTallies(inParticipants)
    {
    }

    /// The frame is read only inside a band that was taken before the caller's wait ended.
    void TakeBands(std::size_t inParticipant)
    {
        for (std::ptrdiff_t band = mNextBand++; band < mBandCount; band = mNextBand++)
        {
            CountBand(band, mTallies[inParticipant]);
            if (++mBandsDone == mBandCount)
                mBandsDone.notify_one();
        }
    }

    void WaitForAllBands()
    {
        for (std::ptrdiff_t done = mBandsDone; done < mBandCount; done = mBandsDone)
            mBandsDone.wait(done);
    }

    void SumInto(HistogramData& ioData) const
    {
        for (const auto channel : {&HistogramData::mRed, &HistogramData::mGreen, &HistogramData::mBlue})
        {
            HistogramSeries& series = ioData.*channel;
            for (const Tallies& tallies : mTallies)
                for (const HistogramData& tally : tallies)
                    std::ranges::transform(series.mBins, (tally.*channel).mBins, series.mBins.begin(), std::plus());
            series.mMaximum = std::ranges::max(series.mBins);
        }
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
    std::vector<Tallies> mTallies; ///< One for each participant, the caller first.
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
