// Edges in the test scene are sharp, as behind a sharp lens: a decode must not paint colour along them.

#include "SdkFixture.h"

#include <algorithm>

namespace VireoSDK {
namespace {

/// The bars that get finer towards the right, as fractions of the picture; a pixel kept clear of their sides.
constexpr ScenePoint kFineBarsTopLeft = {0.66f, 0.51f};
constexpr ScenePoint kFineBarsBottomRight = {0.96f, 0.63f};
constexpr int kClearOfSides = 2;

/// A pixel is a fringe where it is more colourful, by more than this, than both pixels this far away on either side.
constexpr int kFringeReach = 3;
constexpr int kFringeExcess = 25;
constexpr double kPerMillion = 1e6;

struct FringeCount
{
    double mPerMillion;
    int mWorstExcess; ///< Of a pixel's chroma over the larger of its sides'.
};

/// The mean chroma of the most colourful row and column of an area.
struct WorstLines
{
    double mRow;
    double mColumn;
};

/// A place given as a fraction of the picture's side.
int At(float inPlace, int inSize)
{
    return static_cast<int>(inPlace * static_cast<float>(inSize));
}

/// 8-bit pixels in the SDK's order: blue, green, red, alpha; the top row first or last alike.
struct BytePicture
{
    /// The largest less the smallest of its red, green and blue.
    int Chroma(int inX, int inY) const
    {
        const auto* pixel = &mBytes[(static_cast<std::size_t>(inY) * mWidth + inX) * 4];
        return std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]});
    }

    FringeCount CountFringes() const
    {
        int fringes = 0;
        int worst = 0;
        for (int y = 0; y < mHeight; ++y)
        {
            for (int x = 0; x < mWidth; ++x)
            {
                int excess = 0;
                if (x >= kFringeReach && x + kFringeReach < mWidth)
                    excess = Chroma(x, y) - std::max(Chroma(x - kFringeReach, y), Chroma(x + kFringeReach, y));
                if (y >= kFringeReach && y + kFringeReach < mHeight)
                    excess = std::max(excess, Chroma(x, y) -
                                                  std::max(Chroma(x, y - kFringeReach), Chroma(x, y + kFringeReach)));
                fringes += excess > kFringeExcess;
                worst = std::max(worst, excess);
            }
        }
        return {fringes * kPerMillion / (static_cast<double>(mWidth) * mHeight), worst};
    }

    /// The mean chroma over an area given in fractions of the picture, its sides left out.
    double MeanChroma(ScenePoint inTopLeft, ScenePoint inBottomRight) const
    {
        long sum = 0;
        long count = 0;
        for (int y = At(inTopLeft.mY, mHeight) + kClearOfSides; y < At(inBottomRight.mY, mHeight) - kClearOfSides; ++y)
        {
            for (int x = At(inTopLeft.mX, mWidth) + kClearOfSides; x < At(inBottomRight.mX, mWidth) - kClearOfSides;
                 ++x, ++count)
                sum += Chroma(x, mHeight - 1 - y);
        }
        return static_cast<double>(sum) / static_cast<double>(count);
    }

    /// Over the same area, its first and last rows kept: a seam between squares of the sensor runs along a whole row
    /// or column, and a row that straddles the area's top or bottom is as neutral as what it mixes.
    WorstLines FindWorstLines(ScenePoint inTopLeft, ScenePoint inBottomRight) const
    {
        const int left = At(inTopLeft.mX, mWidth) + kClearOfSides, right = At(inBottomRight.mX, mWidth) - kClearOfSides;
        const int top = At(inTopLeft.mY, mHeight), bottom = At(inBottomRight.mY, mHeight);
        std::vector<long> rows(bottom - top), columns(right - left);
        for (int y = top; y < bottom; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                const int chroma = Chroma(x, mHeight - 1 - y);
                rows[y - top] += chroma;
                columns[x - left] += chroma;
            }
        }
        return {static_cast<double>(std::ranges::max(rows)) / static_cast<double>(columns.size()),
                static_cast<double>(std::ranges::max(columns)) / static_cast<double>(rows.size())};
    }

    int mWidth;
    int mHeight;
    std::vector<std::uint8_t> mBytes = std::vector<std::uint8_t>(static_cast<std::size_t>(mWidth) * mHeight * 4);
};

/// The clip that `scripts/run` shows, one frame of it.
class EdgeColorTest : public SdkFixture
{
protected:
    void SetUp() override { Open({.mFrames = 1}); }

    /// By default with the clip's own settings.
    BytePicture Develop(std::pair<SdkDecodeMode, std::size_t> inMode, const Settings* inSettings = nullptr) const
    {
        BytePicture picture{static_cast<int>(mClip.GetWidth() / inMode.second),
                            static_cast<int>(mClip.GetHeight() / inMode.second)};
        const SdkDecodeJob job{.mMode = inMode.first,
                               .mBuffer = picture.mBytes.data(),
                               .mBufferSize = picture.mBytes.size(),
                               .mSettings = inSettings};
        EXPECT_EQ(mClip.DecodeVideoFrame(0, job), kStatusOK);
        return picture;
    }
};

TEST_F(EdgeColorTest, NoFringeFollowsTheEdgesAtAnySize)
{
    constexpr double kMostFringesPerMillion = 50;
    constexpr int kWorstExcess = 40;
    // Recovering highlights bins the squares twice.
    const Settings recovering = {.mColorVersion = 2, .mHRX = 1};
    for (const Settings* settings : {static_cast<const Settings*>(nullptr), &recovering})
    {
        for (const auto& mode : kModes)
        {
            const FringeCount fringes = Develop(mode, settings).CountFringes();
            const auto where = testing::Message() << "1/" << mode.second << (settings ? ", recovering" : "");
            EXPECT_LT(fringes.mPerMillion, kMostFringesPerMillion) << where;
            EXPECT_LE(fringes.mWorstExcess, kWorstExcess) << where;
        }
    }
}

TEST_F(EdgeColorTest, NoSeamRunsAlongOrDownTheFineBarsAtReducedSizes)
{
    // The rows and columns of the bars are all about 0.5 to 2.
    constexpr double kMostLineChroma = 4;
    for (const auto& mode : {kModes[3], kModes[4], kModes[5]})
    {
        const WorstLines worst = Develop(mode).FindWorstLines(kFineBarsTopLeft, kFineBarsBottomRight);
        EXPECT_LT(worst.mRow, kMostLineChroma) << "1/" << mode.second;
        EXPECT_LT(worst.mColumn, kMostLineChroma) << "1/" << mode.second;
    }
}

TEST_F(EdgeColorTest, FineNeutralBarsStayNeutralInThePreview)
{
    constexpr double kMostMeanChroma = 6;
    const auto& preview = kModes[3];
    EXPECT_LT(Develop(preview).MeanChroma(kFineBarsTopLeft, kFineBarsBottomRight), kMostMeanChroma);
    EXPECT_LT(Develop(kModes[0]).MeanChroma(kFineBarsTopLeft, kFineBarsBottomRight), kMostMeanChroma);
}

} // namespace
} // namespace VireoSDK
