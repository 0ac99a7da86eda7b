/*
 * Checks what a Penwork surface paints by drawing into a view inside a real dialog window and
 * reading pixels back from a screenshot. A test hands Draw a function; Draw wraps it in a Canvas,
 * adds that to the open dialog and grabs it. The pixels are compared after the window has closed,
 * with 0 standing for places where nothing was drawn.
 */
#include "UITest.h"

#include <cmath>

namespace Testing {
namespace {

using namespace velaui::penwork;

// On a little-endian machine the same word serves as a BGRX source pixel and as the value At
// returns.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr RectT<float> kCanvas{0, 0, 255, 64};

class Canvas final : public velaui::ui::UI_SubView
{
public:
    explicit Canvas(std::function<void(Penwork&)> inDraw) : mDraw(std::move(inDraw)) {}

private:
    void UI_Draw(Penwork& ioPenwork) override
    {
        ioPenwork.mSurface.FillRect({}, kCanvas);
        mDraw(ioPenwork);
    }

    std::function<void(Penwork&)> mDraw;
};

class Drawing : public UITest
{
protected:
    /// What the function draws on black.
    Screenshot Draw(std::function<void(Penwork&)> inDraw)
    {
        Screenshot picture;
        const auto script = [&](UIWindow& ioWindow) {
            const auto canvas = std::make_shared<Canvas>(std::move(inDraw));
            canvas->UI_SetNodeID("canvas");
            canvas->UI_SetLocalRectF(kCanvas);
            mDialog->GetView()->ChildPushBack(canvas);
            picture = ioWindow["canvas"].Grab();
        };
        Show(script, "KestrelSetupWhiteBalance");
        return picture;
    }
};

TEST_F(Drawing, AnImageIsUprightOrMirroredAsStrideAndTransformSay)
{
    constexpr int kWidth = 255, kHeight = 64, kRowBytes = kWidth * 4;
    std::vector<std::uint32_t> pixels(kWidth * kHeight, kBlue);
    std::fill_n(pixels.begin(), kWidth, kRed);

    for (const bool backwards : {false, true})
    {
        for (const bool mirrored : {false, true})
        {
            const Screenshot picture = Draw([&](Penwork& ioPenwork) {
                // Maps y to 64 - y, so the first image row lands at the bottom.
                if (mirrored)
                    ioPenwork.mSurface.SetTransform({1, 0, 0, 0, -1, 0, 0, kHeight, 1});
                // A negative stride walks back through memory, so the pointer starts at the last
                // stored row, index 63 * 255 = 16065. The blue end then becomes the top of the
                // image.
                const ImagePtr image =
                    ioPenwork.mSupplier.NewImageFromBGRX(kWidth, kHeight, backwards ? -kRowBytes : kRowBytes,
                                                         &pixels[backwards ? (kHeight - 1) * kWidth : 0]);
                ioPenwork.mSurface.DrawImage(*image, kCanvas);
            });
            // The two flips cancel: both or neither leave red on top, while one alone puts it at
            // the bottom.
            EXPECT_EQ(picture.At(0, 0), backwards == mirrored ? kRed : kBlue);
            EXPECT_EQ(picture.At(kWidth - 1, kHeight - 1), backwards == mirrored ? kBlue : kRed);
        }
    }
    EXPECT_FALSE(mDialog->GetDrawSupplier()->NewImageFromBGRX(kWidth, kHeight, kRowBytes - 4, pixels.data()));
}

TEST_F(Drawing, AReducedImageIsAveraged)
{
    constexpr int kWidth = 255 * 4, kHeight = 64 * 4;
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    // Blue fills one column in four, so a 4 by 4 block averages to 255 / 4 = 63.75. Picking a
    // single source pixel would give 0 or 255.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = kBlue;

    const Screenshot picture = Draw([&](Penwork& ioPenwork) {
        ioPenwork.mSurface.DrawImage(*ioPenwork.mSupplier.NewImageFromBGRX(kWidth, kHeight, kWidth * 4, pixels.data()),
                                     kCanvas);
    });
    EXPECT_THAT(picture.mPixels, testing::Each(testing::AnyOf(63u, 64u)));
}

TEST_F(Drawing, BarsNarrowerThanAPixelLeaveNoSeam)
{
    const Screenshot picture = Draw([](Penwork& ioPenwork) {
        constexpr float kPitch = kCanvas.mWidth / 256;
        for (float bin = 0; bin < 256; ++bin)
        {
            Path bar;
            bar.MoveTo({bin * kPitch, kCanvas.mHeight});
            bar.LineTo({bin * kPitch, kCanvas.mHeight - 1});
            // Bars 0 and 1 meet at x = 0.498, inside pixel 0. Blending their partial coverages in
            // turn would leave about three quarters red, yet the check wants full red.
            ioPenwork.mSurface.StrokePath({{1, 0, 0}, kPitch}, bar);
        }
    });
    for (int x = 0; x < picture.mWidth; ++x)
    {
        ASSERT_EQ(picture.At(x, picture.mHeight - 1), kRed) << x;
        ASSERT_EQ(picture.At(x, picture.mHeight - 2), 0u) << x;
    }
}

TEST_F(Drawing, ShapesFromWildNumbersAreLeftOutAndTheRestIsClipped)
{
    const Screenshot picture = Draw([](Penwork& ioPenwork) {
        Path clip;
        clip.AddRect({0, 0, 20, 64});
        ioPenwork.mSurface.PushState();
        ioPenwork.mSurface.Clip(clip);
        // 3e38 is finite, but doubling it overflows a float.
        for (const float wild : {NAN, INFINITY, 3e38f})
        {
            Path curve;
            curve.MoveTo({0, 0});
            curve.CubicTo({wild, 0}, {0, -wild}, {10, 10});
            ioPenwork.mSurface.StrokePath({{0, 0, 1}, 2}, curve);
        }
        // Drawn after the wild curves, across the clip edge at x = 20: the pixel at 18 is inside
        // both shapes, the one at 21 inside the circle alone.
        Path dot;
        dot.AddCircle({20, 30}, 5);
        ioPenwork.mSurface.FillPath({{1, 0, 0}}, dot);
    });
    EXPECT_EQ(picture.At(18, 30), kRed);
    EXPECT_EQ(picture.At(21, 30), 0u);
    EXPECT_EQ(picture.At(1, 0), 0u);
}

} // namespace
} // namespace Testing
