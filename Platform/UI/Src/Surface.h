#pragma once

#include "velaui/Penwork.h"

#include <QImage>
#include <QPainter>

namespace velaui::detail {

/// What every penwork::Image is.
struct PixelImage final : penwork::Image
{
    PixelImage(QImage inPixels, bool inBottomUp) : mPixels(std::move(inPixels)), mBottomUp(inBottomUp) {}

    QImage mPixels;
    bool mBottomUp; ///< The toolkit wraps only rows that ascend in memory.
};

penwork::SupplierInterface& GetSupplier();

inline QRectF ToQRectF(const RectT<float>& inRect)
{
    return {inRect.mLeft, inRect.mTop, inRect.mWidth, inRect.mHeight};
}

/// Draws on a device for as long as it lives.
class Surface final : public penwork::SurfaceInterface
{
public:
    explicit Surface(QPaintDevice& ioDevice);
    ~Surface();

    void PushState() override;
    void PopState() override;
    void SetTransform(const penwork::Matrix3x3& inMatrix) override;
    void Clip(const penwork::Path& inPath) override;

    void FillRect(const penwork::ColorRGBA& inColor, const RectT<float>& inRect) override;
    void FillPath(const penwork::Brush& inBrush, const penwork::Path& inPath) override;
    void StrokePath(const penwork::Pen& inPen, const penwork::Path& inPath) override;
    void DrawImage(const penwork::Image& inImage, const RectT<float>& inRect) override;

private:
    void FillWholePixels(const QColor& inColor, const QRectF& inRect);

    QPainter mPainter;
    int mPushedStates = 0;
};

} // namespace velaui::detail
