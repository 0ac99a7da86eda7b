/*
 * Draws paths, rectangles and images onto a Qt paint device through one painter. Shapes are
 * converted to Qt's types and dropped if their coordinates are out of bounds. Antialiasing is the
 * resting state: a method that turns it off turns it on again before it returns, and the others
 * rely on that. Clips and transforms last until the matching PopState.
 */
#include "Surface.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velaui::detail {
namespace {

using penwork::Path;
using Kind = Path::Segment::Kind;

/// Far outside any window, yet within what the toolkit's rasteriser can hold in its integers.
constexpr double kCoordinateLimit = 1e6;

QColor ToQColor(const penwork::ColorRGBA& inColor)
{
    return QColor::fromRgbF(inColor.mRed, inColor.mGreen, inColor.mBlue, inColor.mAlpha);
}

QPointF ToQPointF(PointT<float> inPoint)
{
    return {inPoint.mX, inPoint.mY};
}

bool IsDrawable(const QPointF& inPoint)
{
    // A NaN fails these comparisons too, so it is rejected along with infinities and huge values.
    return std::abs(inPoint.x()) < kCoordinateLimit && std::abs(inPoint.y()) < kCoordinateLimit;
}

bool IsDrawable(const QRectF& inRect)
{
    return IsDrawable(inRect.topLeft()) && IsDrawable(inRect.bottomRight()) && !inRect.isEmpty();
}

/// Empty for a path that is not drawable.
QPainterPath ToQPainterPath(const Path& inPath)
{
    QPainterPath path;
    for (const Path::Segment& segment : inPath.GetSegments())
    {
        const QPointF point = ToQPointF(segment.mPoint);
        const QPointF control1 = ToQPointF(segment.mControls[0]);
        const QPointF control2 = ToQPointF(segment.mControls[1]);
        // One bad point empties the whole path, rather than leaving a shape with a piece missing.
        // The control points are tested for every kind of segment, including those that do not use
        // them.
        if (!IsDrawable(point) || !IsDrawable(control1) || !IsDrawable(control2))
            return {};

        switch (segment.mKind)
        {
        case Kind::Move:
            path.moveTo(point);
            break;
        case Kind::Line:
            path.lineTo(point);
            break;
        case Kind::Cubic:
            path.cubicTo(control1, control2, point);
            break;
        case Kind::Circle:
            path.addEllipse(point, segment.mRadius, segment.mRadius);
            break;
        }
    }
    return path;
}

bool IsUprightLine(std::span<const Path::Segment> inSegments)
{
    // The size test comes first and guards the two indices. The x values must match exactly, so a
    // line that leans even slightly is stroked as usual.
    return inSegments.size() == 2 && inSegments[0].mKind == Kind::Move && inSegments[1].mKind == Kind::Line &&
           inSegments[0].mPoint.mX == inSegments[1].mPoint.mX;
}

int NearestPixelEdge(double inCoordinate)
{
    // Halves go up: 2.5 gives 3 and -2.5 gives -2. The floor keeps the rule the same on both sides
    // of 0, where a plain cast would round towards it.
    return static_cast<int>(std::floor(inCoordinate + 0.5));
}

} // namespace

Surface::Surface(QPaintDevice& ioDevice) : mPainter(&ioDevice)
{
    mPainter.setRenderHint(QPainter::Antialiasing);
}

Surface::~Surface()
{
    // Restores what the caller left pushed, so the painter ends with its saves and restores in
    // balance.
    while (mPushedStates > 0)
        PopState();
}

void Surface::PushState()
{
    mPainter.save();
    ++mPushedStates;
}

void Surface::PopState()
{
    VELA_THROW_IF(mPushedStates == 0, "No state has been pushed");
    mPainter.restore();
    --mPushedStates;
}

void Surface::SetTransform(const penwork::Matrix3x3& inMatrix)
{
    // Replaces the current transform instead of adding to it.
    mPainter.setTransform(std::make_from_tuple<QTransform>(inMatrix));
}

void Surface::Clip(const Path& inPath)
{
    // Can only narrow the clip. To widen it again, push a state beforehand and pop it afterwards.
    mPainter.setClipPath(ToQPainterPath(inPath), Qt::IntersectClip);
}

void Surface::FillRect(const penwork::ColorRGBA& inColor, const RectT<float>& inRect)
{
    if (IsDrawable(ToQRectF(inRect)))
        mPainter.fillRect(ToQRectF(inRect), ToQColor(inColor));
}

void Surface::FillPath(const penwork::Brush& inBrush, const Path& inPath)
{
    mPainter.fillPath(ToQPainterPath(inPath), ToQColor(inBrush.mColor));
}

void Surface::StrokePath(const penwork::Pen& inPen, const Path& inPath)
{
    const bool dashed = inPen.mDashLength > 0;
    if (const auto segments = inPath.GetSegments(); !dashed && IsUprightLine(segments))
    {
        // A line at x = 10 with width 1 becomes a bar from 9.5 to 10.5, which snaps to the pixel
        // from 10 to 11; stroked with antialiasing it would smear over two columns. A line drawn
        // upwards gives a negative height, which normalized() turns round.
        const QPointF halfWidth(inPen.mWidth / 2, 0);
        const QRectF bar(ToQPointF(segments[0].mPoint) - halfWidth, ToQPointF(segments[1].mPoint) + halfWidth);
        FillWholePixels(ToQColor(inPen.mColor), bar.normalized());
        return;
    }

    QPen pen(ToQColor(inPen.mColor), inPen.mWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    // Qt counts dashes in pen widths, so a length of 3 with a width of 2 gives dashes and gaps of
    // 6.
    if (dashed)
        pen.setDashPattern({inPen.mDashLength, inPen.mDashLength});
    mPainter.setRenderHint(QPainter::Antialiasing, !dashed);
    mPainter.strokePath(ToQPainterPath(inPath), pen);
    mPainter.setRenderHint(QPainter::Antialiasing);
}

void Surface::FillWholePixels(const QColor& inColor, const QRectF& inRect)
{
    // An empty bar, from a line without length or width, draws nothing.
    if (!IsDrawable(inRect))
        return;
    const QTransform toDevice = mPainter.deviceTransform();
    const QRectF exact = toDevice.mapRect(inRect);
    const int left = NearestPixelEdge(exact.left());
    const int top = NearestPixelEdge(exact.top());
    // At least one device pixel each way, so a thin line does not vanish: 9.8 to 10.2 rounds to 10
    // at both edges and still gets a width of 1.
    const QRectF snapped(left, top, std::max(1, NearestPixelEdge(exact.right()) - left),
                         std::max(1, NearestPixelEdge(exact.bottom()) - top));

    mPainter.setRenderHint(QPainter::Antialiasing, false);
    // The painter applies its transform again, so the snapped rectangle is first mapped back to
    // local coordinates.
    mPainter.fillRect(toDevice.inverted().mapRect(snapped), inColor);
    mPainter.setRenderHint(QPainter::Antialiasing);
}

void Surface::DrawImage(const penwork::Image& inImage, const RectT<float>& inRect)
{
    const QRectF rect = ToQRectF(inRect);
    if (!IsDrawable(rect))
        return;

    // The painter's own filter takes four samples a pixel, which aliases below half size.
    const QSize deviceSize = mPainter.deviceTransform().mapRect(rect).size().toSize();
    // The cast is unchecked, so an image passed here must be a PixelImage.
    const auto& image = static_cast<const PixelImage&>(inImage);
    // Scaled to the size in device pixels, so the painter has next to nothing left to resample.
    // The flip works on this copy and leaves the image's own pixels alone.
    QImage scaled = image.mPixels.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.mBottomUp)
        scaled.mirror();

    mPainter.setRenderHint(QPainter::Antialiasing, false);
    mPainter.drawImage(rect, scaled);
    mPainter.setRenderHint(QPainter::Antialiasing);
}

} // namespace velaui::detail
