#include "HistogramData.h"

#include <algorithm>

namespace Kestrel::Dialog {
namespace {

struct Pixel
{
    std::uint8_t mBlue, mGreen, mRed, mUnused;
};

} // namespace

void HistogramData::Compute(Frix inFrix)
{
    Reset();
    if (!inFrix)
        return;

    const FrixRecord frame = **inFrix;
    for (std::ptrdiff_t y = 0; y < frame.mHeight; ++y)
    {
        const auto* row =
            reinterpret_cast<const Pixel*>(static_cast<const std::byte*>(frame.mPixels) + y * frame.mRowBytes);
        for (int x = 0; x < frame.mWidth; ++x)
        {
            const Pixel pixel = row[x];
            ++mBlue.mBins[pixel.mBlue];
            ++mGreen.mBins[pixel.mGreen];
            ++mRed.mBins[pixel.mRed];
        }
    }

    for (HistogramSeries* series : {&mRed, &mGreen, &mBlue})
        series->mMaximum = std::ranges::max(series->mBins);
}

HistogramSeries IntersectHistograms(const HistogramSeries& inFirst, const HistogramSeries& inSecond)
{
    HistogramSeries overlap;
    std::ranges::transform(inFirst.mBins, inSecond.mBins, overlap.mBins.begin(), std::ranges::min);
    overlap.mMaximum = std::ranges::max(overlap.mBins);
    return overlap;
}

} // namespace Kestrel::Dialog
