/*
 * Keeps a borrowed frame and paints it fitted into a view of fixed size. SetFrix takes the frame
 * and its pixel aspect ratio, Refit turns these into the picture rectangle, and UI_Draw paints
 * from both. ToPicturePoint uses the same rectangle, so a click maps to the picture as it was
 * fitted. The stored frame pointer is read at each paint, so the frame must live until ClearFrix
 * or a later SetFrix replaces it.
 */
#include "PreviewSubView.h"

#include "Media/Pellucid.h"
#include "SuiteCache.h"
#include "velacore/Threads.h"

#include <cmath>

namespace Dialog {

using namespace velaui::penwork;

namespace {

constexpr ColorRGBA kBlack{0, 0, 0, 1};

int Round(float inValue)
{
    return static_cast<int>(std::lround(inValue));
}

const FrixSuite& AcquireFrixSuite()
{
    return Kestrel::RequireSuite<FrixSuite>();
}

// When the suite leaves the pointer null, the memory comes from the video frame's own interface
// instead.
const void* GetPixels(Frix inFrix)
{
    void* pixels = nullptr;
    AcquireFrixSuite().GetPixels(inFrix, 0, &pixels);
    if (pixels)
        return pixels;
    return PD::QueryInterface<PD::IVideoFrameMemoryAccess>(PD::GetVideoFrameFromFrix(inFrix))->GetMemory();
}

void MultiplyMatrix3x3(Matrix3x3& ioLeft, const Matrix3x3& inRight)
{
    // The product is built apart because every element of the left matrix is still read while the
    // sums run.
    Matrix3x3 product{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                product[3 * row + column] += ioLeft[3 * row + k] * inRight[3 * k + column];
    ioLeft = product;
}

/// Draws (x, y) at (x, height - y), since a frame is stored bottom row first.
Matrix3x3 MakeVerticalMirror(float inHeight)
{
    // Points multiply from the left, so the shift by -height comes first and the flip second: with
    // height 300, y = 40 becomes -260 and then 260.
    Matrix3x3 matrix = kIdentityMatrix;
    MultiplyMatrix3x3(matrix, {1, 0, 0, 0, 1, 0, 0, -inHeight, 1});
    MultiplyMatrix3x3(matrix, {1, 0, 0, 0, -1, 0, 0, 0, 1});
    return matrix;
}

} // namespace

PreviewSubView::PreviewSubView(const RectT<float>& inRect)
    : mViewWidth(Round(inRect.mWidth)), mViewHeight(Round(inRect.mHeight))
{
}

void PreviewSubView::SetFrix(Frix inFrix, std::uint32_t inWidth, std::uint32_t inHeight)
{
    // A frame is a handle, so the pointer behind it is tested too; UI_Draw dereferences both
    // levels.
    if (!inFrix || !*inFrix)
        return;
    mFrix = inFrix;

    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
    AcquireFrixSuite().GetPixelAspectRatio(inFrix, &numerator, &denominator);
    // A zero denominator gives aspect 0, which Refit turns into a picture of zero width.
    const float pixelAspect = denominator != 0 ? static_cast<float>(numerator) / static_cast<float>(denominator) : 0;

    if (inWidth != mFrixWidth || inHeight != mFrixHeight || pixelAspect != mPixelAspect)
    {
        mFrixWidth = inWidth;
        mFrixHeight = inHeight;
        mPixelAspect = pixelAspect;
        Refit();
    }
    RequestRepaint();
}

void PreviewSubView::ClearFrix()
{
    mFrix = nullptr;
    UI_Invalidate();
}

void PreviewSubView::Refit()
{
    // The fit compares display proportions, so the stored width is first scaled by the pixel
    // aspect. A 1920x1080 frame with square pixels in a 400x300 view is the wider of the two: its
    // height becomes 1080 * 400 / (1920 * 300) * 300 = 225, and its top (300 - 225) / 2 = 37.
    const float width = static_cast<float>(mFrixWidth) * mPixelAspect;
    const auto height = static_cast<float>(mFrixHeight);
    const auto viewWidth = static_cast<float>(mViewWidth);
    const auto viewHeight = static_cast<float>(mViewHeight);

    mImage = {0, 0, mViewWidth, mViewHeight};
    if (width / height > viewWidth / viewHeight)
        mImage.mHeight = Round(height * viewWidth / (width * viewHeight) * viewHeight);
    else if (width / height < viewWidth / viewHeight)
        mImage.mWidth = Round(width * viewHeight / (height * viewWidth) * viewWidth);
    mImage.mLeft = (mViewWidth - mImage.mWidth) / 2;
    mImage.mTop = (mViewHeight - mImage.mHeight) / 2;
}

void PreviewSubView::RequestRepaint()
{
    // The repaint is handed to the main thread with a weak pointer, as the view may be gone by the
    // time the call runs.
    velacore::threads::CallFromMainThread([weakView = weak_from_this()] {
        if (const auto view = weakView.lock())
            view->UI_Invalidate();
    });
}

RectT<float> PreviewSubView::GetImageRect() const
{
    return {static_cast<float>(mImage.mLeft), static_cast<float>(mImage.mTop), static_cast<float>(mImage.mWidth),
            static_cast<float>(mImage.mHeight)};
}

std::optional<PointT<float>> PreviewSubView::ToPicturePoint(PointT<float> inViewPoint) const
{
    const RectT<float> image = GetImageRect();
    const float x = inViewPoint.mX - image.mLeft;
    const float y = inViewPoint.mY - image.mTop;
    // The right and bottom edges are excluded, so both results stay below 1. A picture of zero
    // size rejects every point here, before the division.
    if (x < 0 || x >= image.mWidth || y < 0 || y >= image.mHeight)
        return std::nullopt;
    return PointT<float>{x / image.mWidth, y / image.mHeight};
}

void PreviewSubView::UI_Draw(Penwork& ioPenwork)
{
    SurfaceInterface& surface = ioPenwork.mSurface;
    const RectT<float> bounds = UI_GetLocalRectF(velaui::ui::Coordinates::Own);
    // The black fill is skipped when the picture covers the whole view, since the image then
    // paints over all of it.
    if (!mFrix || mImage.mWidth != mViewWidth || mImage.mHeight != mViewHeight)
        surface.FillRect(kBlack, bounds);
    if (!mFrix)
        return;

    const ImagePtr image = ioPenwork.mSupplier.NewImageFromBGRX(
        static_cast<int>(mFrixWidth), static_cast<int>(mFrixHeight), (*mFrix)->mRowBytes, GetPixels(mFrix));
    // The mirror must not outlast the image, hence the saved and restored state.
    surface.PushState();
    surface.SetTransform(MakeVerticalMirror(bounds.mHeight));
    surface.DrawImage(*image, GetImageRect());
    surface.PopState();
}

} // namespace Dialog
