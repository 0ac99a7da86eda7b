#pragma once

#include "velaui/Controls.h"

#include <QWidget>

#include <optional>

namespace velaui::detail {

/// A slider over real numbers; the toolkit's own has only integers.
class SliderWidget final : public QWidget
{
public:
    SliderWidget();

    double GetValue() const { return mValue; }
    void SetValue(double inValue);
    controls::ValueRange GetRange() const { return mRange; }
    void SetRange(double inMin, double inMax);

    /// The middle of the handle at that value.
    QPointF PositionOf(double inValue) const;

    double mLineSize = 0;
    bool mIntegral = false;
    bool mFullWidthTrack = false;
    /// Each change by the user.
    std::function<void()> mOnUserChange;
    /// Once the user has finished changing it: let go of the handle, or stepped by key.
    std::function<void()> mOnCommit;

private:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseMoveEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;

    double GetSpan() const { return mRange.mMax - mRange.mMin; }
    double GetTravel() const;
    std::optional<double> GetKeyTarget(int inKey) const;
    void DragTo(double inX);
    void ChangeTo(double inValue);
    void Commit();

    controls::ValueRange mRange{0, 1};
    double mValue = 0;
    double mGrabOffset = 0; ///< From the middle of the handle to the pointer that drags it.
    bool mUncommitted = false;
};

} // namespace velaui::detail
