/*
 * Draws a slider and turns mouse and key input into values within its range. User input passes
 * through ChangeTo, which rounds, stores and reports a change, while Commit reports the end of a
 * run of changes. SetValue and SetRange called from code notify nobody. Both callbacks must be set
 * before the user can reach the slider, since calling an empty std::function throws.
 */
#include "SliderWidget.h"

#include "Rounding.h"
#include "Style.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velaui::detail {
namespace {

constexpr double kHandleRadius = 6;
constexpr double kTrackThickness = 2;
constexpr double kLinesPerRange = 100;
constexpr double kLinesPerPage = 10;
/// The user's values are rounded to this many digits of the range, so that steps there and back end at 0 exactly.
constexpr int kUserDigits = 6;

} // namespace

SliderWidget::SliderWidget()
{
    setFocusPolicy(Qt::StrongFocus);
}

void SliderWidget::SetValue(double inValue)
{
    // An infinite value ends up at one end of the range. The clamp needs a minimum no greater than
    // the maximum, which SetRange ensures.
    mValue = std::isnan(inValue) ? mRange.mMin : std::clamp(inValue, mRange.mMin, mRange.mMax);
    update();
}

void SliderWidget::SetRange(double inMin, double inMax)
{
    VELA_THROW_IF(!std::isfinite(inMin) || !std::isfinite(inMax), "A slider's range must be finite");
    // A maximum below the minimum collapses the range to the minimum alone. The old value is then
    // clamped again to fit.
    mRange = {inMin, std::max(inMin, inMax)};
    SetValue(mValue);
}

double SliderWidget::GetTravel() const
{
    // At least 1, because DragTo divides by it even when the widget is narrower than its handle.
    return std::max(1.0, width() - 2 * kHandleRadius);
}

QPointF SliderWidget::PositionOf(double inValue) const
{
    const double fraction = GetSpan() > 0 ? (inValue - mRange.mMin) / GetSpan() : 0;
    // With a width of 112 the travel is 100, so 2.5 in a range of 0 to 10 lies at x = 31. The
    // whole y makes the track, 2 thick, fill two full pixel rows.
    return {kHandleRadius + fraction * GetTravel(), std::floor(height() / 2.0)};
}

void SliderWidget::paintEvent(QPaintEvent*)
{
    const QPointF handle = PositionOf(mValue);
    const double inset = mFullWidthTrack ? 0 : kHandleRadius;
    const QRectF track(inset, handle.y() - kTrackThickness / 2, width() - 2 * inset, kTrackThickness);
    const Grey handleGrey = hasFocus() ? Grey::BrightText : Grey::Mark;

    QPainter painter(this);
    painter.fillRect(track, ToQColor(isEnabled() ? Grey::Hover : Grey::Header));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(isEnabled() ? handleGrey : Grey::Border));
    painter.drawEllipse(handle, kHandleRadius, kHandleRadius);
}

void SliderWidget::mousePressEvent(QMouseEvent* inEvent)
{
    if (inEvent->button() != Qt::LeftButton)
        return;
    const double offset = inEvent->position().x() - PositionOf(mValue).x();
    const bool onHandle = std::abs(offset) <= kHandleRadius;
    // A grab beside the handle's middle keeps that distance during the drag, so the handle does
    // not jump. A press elsewhere moves the middle to the pointer at once.
    mGrabOffset = onHandle ? offset : 0;
    if (!onHandle)
        DragTo(inEvent->position().x());
}

void SliderWidget::mouseMoveEvent(QMouseEvent* inEvent)
{
    if (inEvent->buttons() & Qt::LeftButton)
        DragTo(inEvent->position().x() - mGrabOffset);
}

void SliderWidget::mouseReleaseEvent(QMouseEvent* inEvent)
{
    if (inEvent->button() == Qt::LeftButton)
        Commit();
}

void SliderWidget::keyPressEvent(QKeyEvent* inEvent)
{
    const std::optional<double> target = GetKeyTarget(inEvent->key());
    // Ignoring the event lets the parent widget handle keys that the slider has no use for.
    if (!target)
        return inEvent->ignore();
    ChangeTo(*target);
    Commit();
}

std::optional<double> SliderWidget::GetKeyTarget(int inKey) const
{
    const double line = mLineSize > 0 ? mLineSize : GetSpan() / kLinesPerRange;
    switch (inKey)
    {
    case Qt::Key_Left:
    case Qt::Key_Down:
        return mValue - line;
    case Qt::Key_Right:
    case Qt::Key_Up:
        return mValue + line;
    case Qt::Key_PageDown:
        return mValue - line * kLinesPerPage;
    case Qt::Key_PageUp:
        return mValue + line * kLinesPerPage;
    case Qt::Key_Home:
        return mRange.mMin;
    case Qt::Key_End:
        return mRange.mMax;
    default:
        return std::nullopt;
    }
}

void SliderWidget::DragTo(double inX)
{
    ChangeTo(mRange.mMin + (inX - kHandleRadius) / GetTravel() * GetSpan());
}

void SliderWidget::ChangeTo(double inValue)
{
    // The ends stay exact, even if they have more digits. Strictly between them the span is above
    // 0, so the logarithm is finite: a span of 100 leaves 6 - 2 = 4 decimals, a span of 0.01
    // leaves 8.
    if (inValue > mRange.mMin && inValue < mRange.mMax)
        inValue = RoundToDecimals(inValue, mIntegral ? 0 : kUserDigits - std::ceil(std::log10(GetSpan())));

    const double before = mValue;
    SetValue(inValue);
    if (mValue == before)
        return;
    // Set before the callback, which can already read the new value. Input that leaves the value
    // as it was gets no callback and no commit.
    mUncommitted = true;
    mOnUserChange();
}

void SliderWidget::Commit()
{
    if (std::exchange(mUncommitted, false))
        mOnCommit();
}

} // namespace velaui::detail
