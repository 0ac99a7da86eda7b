#pragma once

#include "DataExchange.h"
#include "velaui/Node.h"

#include <array>

namespace Kestrel::Dialog {

inline constexpr int kCurveChannelCount = 4;

/// The curve of a channel: 1 red, 2 green, 3 blue, and the luma curve for any other number.
KestrelClient::Curve& GetCurve(ImageSettings& ioSettings, std::int64_t inChannel);

/// Shows the record's four curves, and lets the user drag the points of one. It never writes the record itself.
class CurveEditorView final : public velaui::ui::UI_SubView
{
public:
    /// The position is in the unit square, with y upwards.
    using PointMovedCallback = std::function<void(int inChannel, int inPoint, PointT<float> inPosition)>;

    explicit CurveEditorView(DataExchangeRef inExchange);

    void SetChannel(int inChannel);
    void SetPointMovedCallback(PointMovedCallback inCallback) { mPointMoved = std::move(inCallback); }
    void UpdateCurvesFromSettings();

private:
    friend class CurveEditorInputCapture;
    using Points = std::array<PointT<float>, KestrelClient::Curve::kPoints>;

    Points GetChannelPoints(int inChannel) const;
    RectT<float> GetBounds() const { return UI_GetLocalRectF(velaui::ui::Coordinates::Own); }
    PointT<float> ToViewPoint(PointT<float> inCurvePoint) const;

    /// The first point of the selected curve that is within reach.
    std::optional<int> HitTestPoint(PointT<float> inViewPoint) const;
    bool HandleMouseEvent(const velaui::ui::MouseEvent& inEvent);
    void DragPointTo(PointT<float> inViewPoint);

    void UI_Draw(velaui::penwork::Penwork& ioPenwork) override;
    void DrawGrid(velaui::penwork::SurfaceInterface& ioSurface) const;
    void DrawCurve(velaui::penwork::SurfaceInterface& ioSurface, int inChannel, float inAlpha, float inWidth) const;
    void DrawPointHandles(velaui::penwork::SurfaceInterface& ioSurface) const;

    const DataExchangeRef mDataExchange;
    int mChannel = 0;
    std::array<Points, kCurveChannelCount> mCurves{};
    PointMovedCallback mPointMoved;
    int mDraggedPoint = 0;
};

} // namespace Kestrel::Dialog
