/*
 * Paints a histogram as one vertical stroke per bin, over a filled background and under a border.
 * In RGB mode the three channels are drawn first and their overlaps on top, each in the colour its
 * channels add up to, so the picture looks additive although every stroke is opaque. The other
 * modes draw a single channel.
 */
#include "HistogramView.h"

#include "ViewDrawing.h"

namespace Kestrel::Dialog {

using namespace velaui::penwork;

namespace {

constexpr ColorRGBA kRedBars{1, 0, 0}, kGreenBars{0, 1, 0}, kBlueBars{0, 0, 1};
constexpr ColorRGBA kMagentaBars{1, 0, 1}, kCyanBars{0, 1, 1}, kYellowBars{1, 1, 0}, kWhiteBars{1, 1, 1};

/// Scaled to the series' own maximum. A bin that is not empty shows at least one pixel.
void DrawHistogramBars(SurfaceInterface& ioSurface, const RectT<float>& inBounds, const ColorRGBA& inColor,
                       const HistogramSeries& inSeries)
{
    // The bins share the full width: a view 512 wide gives each of the 256 bins a stroke 2 wide.
    const float pitch = inBounds.mWidth / static_cast<float>(inSeries.mBins.size());
    for (std::size_t bin = 0; bin < inSeries.mBins.size(); ++bin)
    {
        if (inSeries.mBins[bin] == 0)
            continue;
        // The division is never by zero for a series whose maximum matches its bins, because empty
        // bins were skipped above.
        const auto ratio = static_cast<float>(inSeries.mBins[bin] / static_cast<double>(inSeries.mMaximum));
        const float x = static_cast<float>(bin) * pitch;

        Path bar;
        bar.MoveTo({x, inBounds.mHeight});
        // With a height of 100 and a maximum of 1000, a count of 500 rises 50 from the bottom,
        // while a count of 2 would give 0.2 and is raised to 1.
        bar.LineTo({x, inBounds.mHeight - std::max(ratio * inBounds.mHeight, 1.0f)});
        ioSurface.StrokePath({.mColor = inColor, .mWidth = pitch}, bar);
    }
}

} // namespace

void HistogramView::UI_Draw(Penwork& ioPenwork)
{
    SurfaceInterface& surface = ioPenwork.mSurface;
    const RectT<float> bounds = UI_GetLocalRectF(velaui::ui::Coordinates::Own);
    const int mode = mModeGroup->GetIndex();

    surface.PushState();
    surface.FillRect(velaui::skins::utilities::GetTabBackgroundColor(), bounds);

    if (mode == kModeRGB || mode == kModeRed)
        DrawHistogramBars(surface, bounds, kRedBars, mData.mRed);
    if (mode == kModeRGB || mode == kModeGreen)
        DrawHistogramBars(surface, bounds, kGreenBars, mData.mGreen);
    if (mode == kModeRGB || mode == kModeBlue)
        DrawHistogramBars(surface, bounds, kBlueBars, mData.mBlue);
    if (mode == kModeRGB)
    {
        // Kept in a variable because both the yellow and the white bars need it.
        const HistogramSeries redAndGreen = IntersectHistograms(mData.mRed, mData.mGreen);
        DrawHistogramBars(surface, bounds, kMagentaBars, IntersectHistograms(mData.mRed, mData.mBlue));
        DrawHistogramBars(surface, bounds, kCyanBars, IntersectHistograms(mData.mBlue, mData.mGreen));
        DrawHistogramBars(surface, bounds, kYellowBars, redAndGreen);
        // Drawn last, or the two-channel bars would cover the part common to all three.
        DrawHistogramBars(surface, bounds, kWhiteBars, IntersectHistograms(redAndGreen, mData.mBlue));
    }

    StrokeFieldBorder(surface, bounds);
    surface.PopState();
}

} // namespace Kestrel::Dialog
