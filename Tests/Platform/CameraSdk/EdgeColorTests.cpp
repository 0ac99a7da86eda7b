// Edges in the test scene are sharp, as behind a sharp lens: a decode must not paint colour along them.

#include "SdkFixture.h"

#include <algorithm>

namespace VireoSDK {
namespace {

/// The bars that get finer towards the right, as fractions of the picture; a pixel kept clear of their sides.
constexpr ScenePoint kFineBarsTopLeft = {0.66f, 0.51f};
constexpr ScenePoint kFineBarsBottomRight = {0.96f, 0.63f};
constexpr int kClearOfSides = 2;

/// The coloured patches, six across and two down, as fractions of the picture.
constexpr ScenePoint kPatchesTopLeft = {0.04f, 0.33f};
constexpr ScenePoint kPatchesBottomRight = {0.63f, 0.63f};
constexpr int kPatchColumns = 6;
/// How far from a corner of four patches a pixel still shows its own patch's colour.
constexpr int kInsidePatch = 3;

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

    /// Blue, green and red of a pixel, its row counted from the top.
    std::array<int, 3> FromTop(int inX, int inY) const
    {
        const auto* pixel = &mBytes[(static_cast<std::size_t>(mHeight - 1 - inY) * mWidth + inX) * 4];
        return {pixel[0], pixel[1], pixel[2]};
    }

    /// The most that a channel of two pixels differs by.
    int Difference(int inX, int inY, int inOtherX, int inOtherY) const
    {
        const std::array<int, 3> one = FromTop(inX, inY);
        const std::array<int, 3> other = FromTop(inOtherX, inOtherY);
        int most = 0;
        for (std::size_t channel = 0; channel < one.size(); ++channel)
            most = std::max(most, std::abs(one[channel] - other[channel]));
        return most;
    }

    /// The first column from which the row differs most from the column before, within `inReach` of `inNear`.
    int FindEdge(int inNear, int inReach, int inY) const
    {
        int edge = inNear;
        for (int x = inNear - inReach; x <= inNear + inReach; ++x)
            edge = Difference(x, inY, x - 1, inY) > Difference(edge, inY, edge - 1, inY) ? x : edge;
        return edge;
    }

    /// The mean of a channel over a row counted from the top.
    double MeanOfRow(int inY, int inChannel) const
    {
        long sum = 0;
        for (int x = 0; x < mWidth; ++x)
            sum += FromTop(x, inY)[inChannel];
        return static_cast<double>(sum) / mWidth;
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

/// Each pixel about a corner where four patches meet is held against one a little further into its own patch.
TEST_F(EdgeColorTest, CornersOfFourPatchesTakeNoColourFromTheOthers)
{
    // The noise of a patch is a few levels, and a guess of green across the corner gave 45 to 113.
    constexpr int kMostDifference = 24;
    const BytePicture picture = Develop(kModes[0]);
    const auto at = [](float inPlace, int inSize) { return static_cast<int>(inPlace * static_cast<float>(inSize)); };
    const int middle = at((kPatchesTopLeft.mY + kPatchesBottomRight.mY) / 2, picture.mHeight);
    for (int column = 1; column < kPatchColumns; ++column)
    {
        const float across =
            kPatchesTopLeft.mX + (kPatchesBottomRight.mX - kPatchesTopLeft.mX) * column / kPatchColumns;
        const int left = picture.FindEdge(at(across, picture.mWidth), kInsidePatch, middle - kInsidePatch);
        int worst = 0;
        for (int y = middle - kInsidePatch; y < middle + kInsidePatch; ++y)
        {
            for (int x = left - kInsidePatch; x < left + kInsidePatch; ++x)
            {
                const int right = x < left ? -kInsidePatch : kInsidePatch;
                const int down = y < middle ? -kInsidePatch : kInsidePatch;
                worst = std::max(worst, picture.Difference(x, y, x + right, y + down));
            }
        }
        EXPECT_LE(worst, kMostDifference) << "the corner at column " << left;
    }
}

TEST_F(EdgeColorTest, FineNeutralBarsStayNeutralInThePreview)
{
    constexpr double kMostMeanChroma = 6;
    const auto& preview = kModes[3];
    EXPECT_LT(Develop(preview).MeanChroma(kFineBarsTopLeft, kFineBarsBottomRight), kMostMeanChroma);
    EXPECT_LT(Develop(kModes[0]).MeanChroma(kFineBarsTopLeft, kFineBarsBottomRight), kMostMeanChroma);
}

/// The last row of a picture of odd height has no row of its own square of the filter below it.
class OddHeightEdgeColorTest : public EdgeColorTest
{
protected:
    void SetUp() override { Open({.mWidth = 1001, .mHeight = 563, .mFrames = 1}); }
};

/// Its blue is all taken from the rows about it, and there the ground is darker below in green far more than in blue.
TEST_F(OddHeightEdgeColorTest, LastRowIsNoYellowerThanTheRowAbove)
{
    constexpr int kBlue = 0;
    constexpr double kMostChange = 0.1;
    const BytePicture picture = Develop(kModes[0]);
    const int last = picture.mHeight - 1;
    EXPECT_NEAR(picture.MeanOfRow(last, kBlue) / picture.MeanOfRow(last - 1, kBlue), 1, kMostChange);
}

} // namespace
} // namespace VireoSDK
