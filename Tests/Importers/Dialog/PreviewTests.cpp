/*
 * Checks the picture, timecode and histograms of a settings dialog by reading pixels and texts
 * from its open window. A test first prepares a clip or a stored record, then hands over a script
 * that drives the window. Inspect runs scripts where just the window matters, while Edit also
 * returns the record the dialog leaves, so a test can prove what was or was not written. Expected
 * pixels come from a delivered render of the same record, from fixed places, or from bins counted
 * here.
 */
#include "DialogTest.h"

namespace Testing {
namespace {

using namespace Record;
using Preview = DialogTest;

constexpr char kHistogram[] = "kHistogramAreaSubViewID";

/// The smallest rectangle around all that is not black, as left, top, width and height.
std::array<int, 4> FindPicture(const Screenshot& inView)
{
    // The edges start inverted so that the first lit pixel sets all four. Right and bottom lie one
    // past the last lit pixel, and an all-black view yields a negative width and height.
    int left = inView.mWidth, top = inView.mHeight, right = 0, bottom = 0;
    for (int y = 0; y < inView.mHeight; ++y)
        for (int x = 0; x < inView.mWidth; ++x)
            if (inView.At(x, y) != 0)
            {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = y + 1;
            }
    return {left, top, right - left, bottom - top};
}

TEST_F(Preview, IsUprightAndFittedOnBlack)
{
    // The view is 600 by 390. A 1024 by 540 clip fills the width, 600 * 540 / 1024 gives 316 rows,
    // and (390 - 316) / 2 leaves 37 black rows above it.
    const struct
    {
        std::uint32_t mWidth, mHeight;
        std::array<int, 4> mPlace;
    } kClips[] = {{1024, 540, {0, 37, 600, 316}}, {131, 259, {202, 0, 195, 390}}, {160, 104, {0, 0, 600, 390}}};

    for (const auto& clip : kClips)
    {
        SCOPED_TRACE(clip.mWidth);
        UseClip({.mWidth = clip.mWidth, .mHeight = clip.mHeight, .mFrames = 1});
        Inspect([&](UIWindow& ioWindow) {
            const Screenshot view = ioWindow["preview"].Grab();
            EXPECT_EQ(FindPicture(view), clip.mPlace);
            // Five rows below the picture's top, blue must clearly exceed red; a picture drawn
            // upside down would show its other end here.
            const std::uint32_t sky = view.At(view.mWidth / 2, clip.mPlace[1] + 5);
            EXPECT_GT(GetChannel(sky, 2), GetChannel(sky, 0) + 50);
        });
    }
}

TEST_F(Preview, ScrubbingChangesPictureTimecodeAndHistogramButNoSetting)
{
    Store({Flag(kPreviewPixelFormat, true)});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        EXPECT_EQ(ioWindow["scrubSlider"].Range(), std::pair(0.0, 2.0));
        EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(mRecord, 0));
        EXPECT_EQ(ioWindow["timecodeStatic"].Text(), "01:00:00:00");
        const Screenshot histogram = ioWindow[kHistogram].Grab();

        ioWindow.PressKey(Key::Right);
        EXPECT_EQ(ioWindow["timecodeStatic"].Text(), "01:00:00:01");
        // The slider goes to the nearest frame, so 1.8 means frame 2. The inequality with frame 0
        // below proves that the frames differ, without which the equality would say little.
        ioWindow["scrubSlider"].SlideTo(1.8);
        EXPECT_EQ(ioWindow["timecodeStatic"].Text(), "01:00:00:02");
        EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(mRecord, 2));
        EXPECT_NE(GrabPicture(ioWindow), DeliverPicture(mRecord, 0));
        EXPECT_NE(ioWindow[kHistogram].Grab(), histogram);
    });
    EXPECT_SAME_BYTES(record, mRecord);
}

TEST_F(Preview, TheTimecodePopupIsNoImageSetting)
{
    mRecord = Edit([](UIWindow& ioWindow) {
        ioWindow["TimecodePopup"].Choose("Absolute");
        EXPECT_EQ(ioWindow["timecodeStatic"].Text(), "14:30:00:00");
    });
    // The record gains the preference alone and no kCustom, so this choice does not turn the
    // preset into a custom one.
    EXPECT_SAME_BYTES(mRecord, With(mClip->GetOptions(), {{kTimecodePreference, 1}}));
    Inspect([](UIWindow& ioWindow) { EXPECT_EQ(ioWindow["TimecodePopup"].Text(), "Absolute"); });
}

TEST_F(Preview, IsBlackAfterAFailedRenderUntilTheNextGoodOne)
{
    mRendersMayFail = true;
    Inspect([&](UIWindow& ioWindow) {
        for (const char* site : {"sdk.develop", "media.frame", "media.frix"})
        {
            SCOPED_TRACE(site);
            // Taken before the fault is set, because a failed render blackens the picture but
            // leaves the last histogram standing while the timecode still moves on.
            const Screenshot histogram = ioWindow[kHistogram].Grab();
            mFaults.Fail(site);
            ioWindow["scrubSlider"].SlideTo(1);
            EXPECT_TRUE(IsBlack(ioWindow["preview"].Grab()));
            EXPECT_EQ(ioWindow["timecodeStatic"].Text(), "01:00:00:01");
            EXPECT_EQ(ioWindow[kHistogram].Grab(), histogram);

            mFaults.Release(site);
            ioWindow["scrubSlider"].SlideTo(0);
            EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(mRecord));
        }
    });
}

TEST_F(Preview, TheLargeLayoutHasAHistogramOfEachChannel)
{
    mDriver.SetScreenSize(1680, 1050);
    Inspect([&](UIWindow& ioWindow) {
        const Screenshot frame = DeliverPicture(mRecord);
        // The views are numbered from 1. The inner parentheses below build a string first; without
        // them, adding '_' to the character array would merely move a pointer.
        for (int channel = 0; channel < 3; ++channel)
        {
            std::array<double, 256> bins{};
            for (const std::uint32_t pixel : frame.mPixels)
                ++bins[GetChannel(pixel, channel)];

            // The border lies over the outermost pixels.
            const Screenshot view = ioWindow[kHistogram + ('_' + std::to_string(channel + 1))].Grab();
            // Height starts at 1 for a bar row hidden by the border. A bin half as full as the
            // fullest expects 64, which is 63 visible rows plus that one; the fullest is clamped
            // from 128 to 127.
            for (int bin = 1; bin < 255; ++bin)
            {
                int height = 1;
                for (int y = 1; y < 127; ++y)
                    height += view.At(bin, y) == 0xFF0000u >> 8 * channel;
                ASSERT_NEAR(height, std::clamp(128 * bins[bin] / std::ranges::max(bins), 1.0, 127.0), 0.51)
                    << "channel " << channel << ", bin " << bin;
            }
        }
    });
}

TEST_F(Preview, HistogramBarsMixWhereChannelsMeetAndFollowTheRadioButtons)
{
    // A picture of one colour, which this output leaves as the LUT has made it.
    Store({{kColorSpace, 15}, {kGammaCurve, 18}, Flag(kLutEnabled, true)});
    // With one colour, each channel falls into a single bin whose bar reaches the top, so row 2
    // crosses every bar. Column 1 supplies the background.
    const auto findBars = [](const UIWindow& inWindow) {
        const Screenshot view = inWindow[kHistogram].Grab();
        std::vector<std::uint32_t> bars;
        for (int x = 2; x < view.mWidth - 1; ++x)
            if (view.At(x, 2) != view.At(1, 2))
                bars.push_back(view.At(x, 2));
        return bars;
    };
    // Bars are listed from dark to bright. For 0.6, 0.6, 0.2 the blue bar comes first, then red
    // and green share a bin and mix to yellow.
    const struct
    {
        float mRed, mGreen, mBlue;
        std::vector<std::uint32_t> mBars;
    } kColors[] = {{0.6f, 0.6f, 0.2f, {0x0000FF, 0xFFFF00}},
                   {0.6f, 0.2f, 0.6f, {0x00FF00, 0xFF00FF}},
                   {0.2f, 0.6f, 0.6f, {0xFF0000, 0x00FFFF}},
                   {0.4f, 0.4f, 0.4f, {0xFFFFFF}}};

    for (const auto& color : kColors)
    {
        Store({LutPath(MakeLut(std::to_string(color.mBars[0]) + ".cube", color.mRed, color.mGreen, color.mBlue))});
        Inspect([&](UIWindow& ioWindow) {
            EXPECT_EQ(findBars(ioWindow), color.mBars);
            // The next pass expects mixed bars on opening, so this choice must not outlive the
            // window.
            ioWindow["histogramRadioGroup"].Choose("Green");
            EXPECT_THAT(findBars(ioWindow), ElementsAre(0x00FF00));
        });
    }
}

} // namespace
} // namespace Testing
