/*
 * Records paths as plain lists of segments, for whoever draws them later, and makes images from
 * raw pixels or PNG bytes. Input that gives no image is answered with a null pointer.
 */
#include "Surface.h"

#include <cstdint>
#include <cstdlib>

namespace velaui {
namespace penwork {

void Path::MoveTo(PointT<float> inPoint)
{
    mSegments.push_back({Segment::Kind::Move, inPoint});
}

void Path::LineTo(PointT<float> inPoint)
{
    mSegments.push_back({Segment::Kind::Line, inPoint});
}

void Path::CubicTo(PointT<float> inControl1, PointT<float> inControl2, PointT<float> inEnd)
{
    mSegments.push_back({Segment::Kind::Cubic, inEnd, {inControl1, inControl2}});
}

void Path::AddCircle(PointT<float> inCenter, float inRadius)
{
    mSegments.push_back({Segment::Kind::Circle, inCenter, {}, inRadius});
}

// No kind of segment closes a path, so a fourth line leads back to the start.
void Path::AddRect(const RectT<float>& inRect)
{
    const float right = inRect.mLeft + inRect.mWidth;
    const float bottom = inRect.mTop + inRect.mHeight;
    MoveTo({inRect.mLeft, inRect.mTop});
    LineTo({right, inRect.mTop});
    LineTo({right, bottom});
    LineTo({inRect.mLeft, bottom});
    LineTo({inRect.mLeft, inRect.mTop});
}

} // namespace penwork

namespace {

constexpr std::int64_t kBytesPerPixel = 4;

class Supplier final : public penwork::SupplierInterface
{
    penwork::ImagePtr NewImageFromBGRX(int inWidth, int inHeight, int inRowBytes, const void* inPixels) const override
    {
        // Worked out in 64 bits, where neither the absolute value of the lowest int nor the width
        // times four can overflow.
        const std::int64_t rowBytes = std::abs(std::int64_t{inRowBytes});
        if (!inPixels || inWidth <= 0 || inHeight <= 0 || rowBytes < inWidth * kBytesPerPixel)
            return {};

        const bool bottomUp = inRowBytes < 0;
        // With negative row bytes the pointer is to the top row, which lies highest in memory,
        // while QImage wants the lowest address. For three rows of -16 bytes that is 32 bytes
        // before the pointer. The rows then run from the bottom up, which the flag passes on.
        const uchar* lowestRow = static_cast<const uchar*>(inPixels) - (bottomUp ? rowBytes * (inHeight - 1) : 0);
        return Wrap(QImage(lowestRow, inWidth, inHeight, rowBytes, QImage::Format_RGB32), bottomUp);
    }

    penwork::ImagePtr NewImageFromPNG(std::span<const char> inBytes) const override
    {
        return Wrap(QImage::fromData(QByteArrayView(inBytes.data(), std::ssize(inBytes)), "PNG"), false);
    }

    static penwork::ImagePtr Wrap(QImage inPixels, bool inBottomUp)
    {
        return inPixels.isNull() ? nullptr : std::make_shared<detail::PixelImage>(std::move(inPixels), inBottomUp);
    }
};

} // namespace

penwork::SupplierInterface& detail::GetSupplier()
{
    static Supplier sSupplier;
    return sSupplier;
}

} // namespace velaui
