// The counts are split among threads; every pixel must still be counted once.

#include "HistogramData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Kestrel::Dialog {
namespace {

struct Shape
{
    int mWidth;
    int mHeight;
};

TEST(Histogram, CountsEachPixelOnceWhateverTheShapeOfTheFrame)
{
    // Heights that end inside a band, widths that end inside a run of tallies; stored bottom row first.
    for (const Shape shape : {Shape{1, 1}, Shape{7, 33}, Shape{1027, 541}, Shape{4096, 64}})
    {
        // Four bytes a pixel, in the order blue, green, red and a fourth byte that is not counted.
        std::vector<std::uint8_t> pixels(std::size_t(shape.mWidth) * shape.mHeight * 4);
        HistogramData expected;
        for (std::size_t pixel = 0; pixel < pixels.size() / 4; ++pixel)
        {
            // The three channels cycle at different rates, so a swapped channel shows up on the
            // larger frames. Pixel 300 gets blue 300 % 251 = 49, green 2100 % 256 = 52 and red 300
            // / 97 = 3.
            const std::uint8_t blue = pixel % 251, green = pixel * 7 % 256, red = pixel / 97 % 256;
            pixels[pixel * 4] = blue;
            pixels[pixel * 4 + 1] = green;
            pixels[pixel * 4 + 2] = red;
            // A fixed value: if this byte were taken for a colour, the frame's whole count would
            // land in bin 171.
            pixels[pixel * 4 + 3] = 0xAB;
            ++expected.mBlue.mBins[blue];
            ++expected.mGreen.mBins[green];
            ++expected.mRed.mBins[red];
        }

        const int rowBytes = shape.mWidth * 4;
        FrixRecord record{};
        record.mWidth = shape.mWidth;
        record.mHeight = shape.mHeight;
        // With a negative row size, mPixels has to point at the last row in memory. For 7 x 33 a
        // row has 28 bytes, so mPixels starts 32 * 28 = 896 bytes in, and 32 steps of -28 lead
        // back to the start of the buffer.
        record.mRowBytes = -rowBytes;
        record.mPixels = pixels.data() + std::size_t(shape.mHeight - 1) * rowBytes;
        FrixRecord* frame = &record;
        HistogramData counted;
        counted.Compute(&frame);

        for (const auto channel : {&HistogramData::mRed, &HistogramData::mGreen, &HistogramData::mBlue})
        {
            EXPECT_EQ((counted.*channel).mBins, (expected.*channel).mBins) << shape.mWidth << 'x' << shape.mHeight;
            // The maximum is the highest count in a bin, not the number of the bin that has it.
            EXPECT_EQ((counted.*channel).mMaximum, *std::ranges::max_element((expected.*channel).mBins));
        }
    }
}

TEST(Histogram, ANullFrameLeavesEveryBinEmpty)
{
    HistogramData data;
    // A count left from before, so that the test tells clearing the bins from merely not adding to
    // them.
    data.mRed.mBins[3] = 9;
    data.Compute(nullptr);
    EXPECT_EQ(data.mRed.mBins, HistogramSeries().mBins);
    EXPECT_EQ(data.mRed.mMaximum, 0u);
}

} // namespace
} // namespace Kestrel::Dialog
