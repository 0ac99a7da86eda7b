/*
 * Draws four curves from cached points and turns a drag that starts near a point into calls of
 * mPointMoved. A press that HitTestPoint accepts stores the point's index and starts a
 * CurveEditorInputCapture, whose moves go through DragPointTo to the callback. Nothing here stores
 * the new position: the callback's owner has to put it in the record and then call
 * UpdateCurvesFromSettings, or the drawing keeps the old points. Hit testing reads the record
 * while drawing reads mCurves, so the two must be brought together after each change.
 */
#include "CurveEditorView.h"

#include "ViewDrawing.h"
#include "velaui/NodeManager.h"

#include <cmath>

namespace Kestrel::Dialog {

using namespace velaui::penwork;
using namespace velaui::ui;

namespace {

// In view units, like the handle radius. It is larger than that radius, so a press just beside a
// handle still takes hold of it.
constexpr float kGrabDistance = 8;
constexpr float kHandleRadius = 3;
constexpr int kGridCells = 10;

constexpr ColorRGBA kBackground{0, 0, 0};
constexpr ColorRGBA kHandleColor{1, 1, 1};
constexpr Pen kGridPen{.mColor = {0.6f, 0.6f, 0.6f}, .mWidth = 1, .mDashLength = 1};
// Indexed by channel, so the order has to match the one in GetCurve: luma, red, green, blue.
constexpr ColorRGBA kChannelColors[kCurveChannelCount] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

/// A third of the way from one point to another.
PointT<float> Third(PointT<float> inFrom, PointT<float> inTo)
{
    // The two weights add up to 1, so a point between two equal coordinates keeps that coordinate.
    constexpr float kOneThird = 0.333333f;
    constexpr float kTwoThirds = 0.666667f;
    return {kTwoThirds * inFrom.mX + kOneThird * inTo.mX, kTwoThirds * inFrom.mY + kOneThird * inTo.mY};
}

/// Where a uniform cubic B-spline passes the middle one of three control points.
PointT<float> Knot(PointT<float> inBefore, PointT<float> inPoint, PointT<float> inAfter)
{
    // The weights are 1, 4 and 1 sixths: heights of 0, 0.6 and 0.6 give (0 + 2.4 + 0.6) / 6 = 0.5.
    // The curve is therefore drawn towards an inner point but need not touch its handle.
    return {(inBefore.mX + 4 * inPoint.mX + inAfter.mX) / 6, (inBefore.mY + 4 * inPoint.mY + inAfter.mY) / 6};
}

} // namespace

KestrelClient::Curve& GetCurve(ImageSettings& ioSettings, std::int64_t inChannel)
{
    KestrelClient::Curve* const curves[kCurveChannelCount] = {&ioSettings.mLumaCurve, &ioSettings.mRedCurve,
                                                              &ioSettings.mGreenCurve, &ioSettings.mBlueCurve};
    // A popup with nothing selected gives a negative index, which ends up at the luma curve here
    // instead of reading outside the array.
    return *curves[inChannel >= 0 && inChannel < kCurveChannelCount ? inChannel : 0];
}

/// One drag of a point.
class CurveEditorInputCapture final : public InputCapture
{
public:
    // shared_from_this needs a view that is already owned by a shared pointer, as the one made
    // with make_shared in InitCurvesSectionView is.
    explicit CurveEditorInputCapture(CurveEditorView& ioView)
        : InputCapture(ioView.shared_from_this(), Ends::OnRelease), mView(ioView)
    {
    }

    void DoPointerEvent(const MouseEvent& inEvent) override
    {
        if (inEvent.mAction == MouseAction::Move)
            mView.DragPointTo(inEvent.mPosition);
    }

    void DoCaptureEnded() override { mView.UI_Invalidate(); }

private:
    CurveEditorView& mView;
};

CurveEditorView::CurveEditorView(DataExchangeRef inExchange) : mDataExchange(std::move(inExchange))
{
    UI_AddCustomMouseEventFunction([this](UI_Node&, const MouseEvent& inEvent) { return HandleMouseEvent(inEvent); });
}

void CurveEditorView::SetChannel(int inChannel)
{
    // Keeps mChannel usable as an index into mCurves and kChannelColors without further checks.
    mChannel = inChannel >= 0 && inChannel < kCurveChannelCount ? inChannel : 0;
    UI_Invalidate();
}

void CurveEditorView::UpdateCurvesFromSettings()
{
    for (int channel = 0; channel < kCurveChannelCount; ++channel)
        mCurves[channel] = GetChannelPoints(channel);
    UI_Invalidate();
}

CurveEditorView::Points CurveEditorView::GetChannelPoints(int inChannel) const
{
    // Reads the curve's floats as x, y pairs in point order and returns a copy. bit_cast only
    // compiles while Curve and Points have the same size and are both trivially copyable, so a
    // change to Curve's layout has to be matched here.
    return std::bit_cast<Points>(GetCurve(mDataExchange->mImportOptions.mImageSettings, inChannel));
}

PointT<float> CurveEditorView::ToViewPoint(PointT<float> inCurvePoint) const
{
    const RectT<float> bounds = GetBounds();
    // The view's y runs downwards and the curve's upwards. In a view of 200 by 100 the point
    // (0.25, 0.75) lands at (50, 25).
    return {inCurvePoint.mX * bounds.mWidth, bounds.mHeight - bounds.mHeight * inCurvePoint.mY};
}

std::optional<int> CurveEditorView::HitTestPoint(PointT<float> inViewPoint) const
{
    const Points points = GetChannelPoints(mChannel);
    for (int index = 0; index < std::ssize(points); ++index)
    {
        const PointT<float> point = ToViewPoint(points[index]);
        // The first match wins, not the nearest, so where handles overlap the point with the lower
        // index is taken.
        if (std::hypot(point.mX - inViewPoint.mX, point.mY - inViewPoint.mY) <= kGrabDistance)
            return index;
    }
    return std::nullopt;
}

bool CurveEditorView::HandleMouseEvent(const MouseEvent& inEvent)
{
    const std::optional<int> point = HitTestPoint(inEvent.mPosition);
    if (!point || !inEvent.IsLeftButtonSingleDown())
        return false;

    // Stored before the capture begins, because DragPointTo reads it for each move.
    mDraggedPoint = *point;
    UI_NodeManager::Get().BeginInputCapture(std::make_shared<CurveEditorInputCapture>(*this));
    UI_Invalidate();
    return true;
}

void CurveEditorView::DragPointTo(PointT<float> inViewPoint)
{
    const RectT<float> bounds = GetBounds();
    // The inverse of ToViewPoint: in a view of 200 by 100, (50, 25) gives (0.25, 0.75). A pointer
    // outside the view is held at the nearest edge, so x = 230 gives 1. The callback must have
    // been set by now, since calling an empty std::function throws.
    mPointMoved(mChannel, mDraggedPoint,
                {std::clamp(inViewPoint.mX / bounds.mWidth, 0.0f, 1.0f),
                 std::clamp(1 - inViewPoint.mY / bounds.mHeight, 0.0f, 1.0f)});
    UI_Invalidate();
}

void CurveEditorView::UI_Draw(Penwork& ioPenwork)
{
    SurfaceInterface& surface = ioPenwork.mSurface;
    Path outline;
    outline.AddRect(GetBounds());

    // The clip lasts until PopState. What comes later is painted over what came before, so the
    // selected curve lies above the others, its handles above it, and the border on top of them
    // all.
    surface.PushState();
    surface.FillRect(kBackground, GetBounds());
    surface.Clip(outline);
    DrawGrid(surface);
    for (int channel = 0; channel < kCurveChannelCount; ++channel)
        if (channel != mChannel)
            DrawCurve(surface, channel, /*inAlpha=*/0.85f, /*inWidth=*/1);
    DrawCurve(surface, mChannel, /*inAlpha=*/1, /*inWidth=*/2);
    DrawPointHandles(surface);
    StrokeFieldBorder(surface, GetBounds());
    surface.PopState();
}

void CurveEditorView::DrawGrid(SurfaceInterface& ioSurface) const
{
    const float width = std::trunc(GetBounds().mWidth);
    const float height = std::trunc(GetBounds().mHeight);
    const auto pixelCenter = [](int inLine, float inExtent) {
        return std::floor(static_cast<float>(inLine) * (inExtent / kGridCells) + 0.5f) + 0.5f;
    };

    Path grid;
    for (int line = 1; line < kGridCells; ++line)
    {
        grid.MoveTo({pixelCenter(line, width), 0.5f});
        grid.LineTo({pixelCenter(line, width), height - 0.5f});
        grid.MoveTo({0.5f, pixelCenter(line, height)});
        grid.LineTo({width - 0.5f, pixelCenter(line, height)});
    }
    ioSurface.StrokePath(kGridPen, grid);
}

/// A B-spline that passes through its first and last points and runs flat from them to the edges.
void CurveEditorView::DrawCurve(SurfaceInterface& ioSurface, int inChannel, float inAlpha, float inWidth) const
{
    const Points& p = mCurves[inChannel];

    Path path;
    // The path runs from right to left, from x = 1 down to x = 0.
    path.MoveTo(ToViewPoint({1, p.back().mY}));
    path.LineTo(ToViewPoint(p.back()));
    // Each pass adds the Bezier piece from point i to point i - 1. A knot lies midway between the
    // control points on either side of it, so the pieces join without a kink. At i = 1 there is no
    // p[i - 2], and the piece ends on the first point itself.
    for (std::size_t i = p.size() - 1; i > 0; --i)
        path.CubicTo(ToViewPoint(Third(p[i], p[i - 1])), ToViewPoint(Third(p[i - 1], p[i])),
                     ToViewPoint(i > 1 ? Knot(p[i - 2], p[i - 1], p[i]) : p.front()));
    path.LineTo(ToViewPoint({0, p.front().mY}));

    ColorRGBA color = kChannelColors[inChannel];
    color.mAlpha = inAlpha;
    ioSurface.StrokePath({.mColor = color, .mWidth = inWidth}, path);
}

void CurveEditorView::DrawPointHandles(SurfaceInterface& ioSurface) const
{
    for (const PointT<float> point : mCurves[mChannel])
    {
        Path handle;
        handle.AddCircle(ToViewPoint(point), kHandleRadius);
        ioSurface.FillPath({kHandleColor}, handle);
    }
}

} // namespace Kestrel::Dialog
