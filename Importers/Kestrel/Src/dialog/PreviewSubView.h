#pragma once

#include "HostApi/Types.h"
#include "velaui/Node.h"

#include <optional>

namespace Dialog {

/// Shows one 8-bit frame, fitted and centred on black. It does not own the frame.
class PreviewSubView final : public velaui::ui::UI_SubView
{
public:
    explicit PreviewSubView(const RectT<float>& inRect);

    /// Ignores a null frame.
    void SetFrix(Frix inFrix, std::uint32_t inWidth, std::uint32_t inHeight);
    /// To be called before the frame is disposed.
    void ClearFrix();

    /// Where a point of the view lies in the picture, from (0, 0) at its top left; nothing outside the picture.
    std::optional<PointT<float>> ToPicturePoint(PointT<float> inViewPoint) const;

private:
    void UI_Draw(velaui::penwork::Penwork& ioPenwork) override;
    void Refit();
    void RequestRepaint();
    RectT<float> GetImageRect() const;

    RectT<int> mImage; ///< The fitted picture inside the view.
    Frix mFrix = nullptr;
    std::uint32_t mFrixWidth = 0;
    std::uint32_t mFrixHeight = 0;
    float mPixelAspect = 0;
    const int mViewWidth;
    const int mViewHeight;
};

} // namespace Dialog
