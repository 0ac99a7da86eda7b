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
        const auto at = [](float inPlace, int inSize) {
            return static_cast<int>(inPlace * static_cast<float>(inSize));
        };
        long sum = 0;
        long count = 0;
        for (int y = at(inTopLeft.mY, mHeight) + kClearOfSides; y < at(inBottomRight.mY, mHeight) - kClearOfSides; ++y)
        {
            for (int x = at(inTopLeft.mX, mWidth) + kClearOfSides; x < at(inBottomRight.mX, mWidth) - kClearOfSides;
                 ++x, ++count)
                sum += Chroma(x, mHeight - 1 - y);
        }
        return static_cast<double>(sum) / static_cast<double>(count);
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

TEST_F(EdgeColorTest, FineNeutralBarsStayNeutralInThePreview)
{
    constexpr double kMostMeanChroma = 6;
    const auto& preview = kModes[3];
    EXPECT_LT(Develop(preview).MeanChroma(kFineBarsTopLeft, kFineBarsBottomRight), kMostMeanChroma);
    EXPECT_LT(Develop(kModes[0]).MeanChroma(kFineBarsTopLeft, kFineBarsBottomRight), kMostMeanChroma);
}

} // namespace
} // namespace VireoSDK
