#include "NumberEditWidget.h"

#include "Rounding.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velaui::detail {
namespace {

/// A step is rounded to these, so that steps there and back end where they began.
constexpr int kStepDecimals = 6;
constexpr int kTextInset = 2;

} // namespace

NumberEditWidget::NumberEditWidget()
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFrame(false); // The style draws the border; the room for a frame would cut off the text of a low edit.
    setTextMargins(kTextInset, 0, kTextInset, 0);
    SetValue(0);
}

void NumberEditWidget::SetValue(double inValue)
{
    mValue = inValue;
    setText(QString::number(RoundToDecimals(inValue, mDecimals), 'f', mDecimals));
}

void NumberEditWidget::Commit()
{
    TakeEntry();
    if (std::exchange(mUncommitted, false))
        mOnCommit();
}

void NumberEditWidget::TakeEntry()
{
    if (!isModified())
        return;

    bool isNumber = false;
    const double typed = text().replace(',', '.').toDouble(&isNumber);
    if (!isNumber || !std::isfinite(typed))
        return SetValue(mValue);
    ChangeTo(Limit(typed));
}

void NumberEditWidget::ChangeTo(double inValue)
{
    SetValue(inValue);
    mUncommitted = true;
    mOnUserChange();
}

double NumberEditWidget::Limit(double inValue) const
{
    return std::max(mLimits.mMin, std::min(inValue, mLimits.mMax));
}

void NumberEditWidget::Step(int inDirection, Qt::KeyboardModifiers inModifiers)
{
    TakeEntry();

    double increment = mIncrement;
    if (inModifiers & Qt::ShiftModifier)
        increment = mShiftIncrement;
    else if (inModifiers & Qt::ControlModifier)
        increment = mCommandIncrement;

    const double stepped = Limit(RoundToDecimals(mValue + inDirection * increment, kStepDecimals));
    if (stepped == mValue)
        return;
    ChangeTo(stepped);
    selectAll();
}

void NumberEditWidget::keyPressEvent(QKeyEvent* inEvent)
{
    const int key = inEvent->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        Step(key == Qt::Key_Up ? 1 : -1, inEvent->modifiers());
    else if (isModified() && (key == Qt::Key_Return || key == Qt::Key_Enter))
    {
        Commit();
        selectAll();
    }
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
    {
        Commit(); // Of the steps alone; the key goes on to the window.
        QLineEdit::keyPressEvent(inEvent);
    }
    else if (isModified() && key == Qt::Key_Escape)
    {
        SetValue(mValue);
        selectAll();
    }
    else
        QLineEdit::keyPressEvent(inEvent);
}

void NumberEditWidget::focusInEvent(QFocusEvent* inEvent)
{
    // So that typing replaces the number. Not at once, since the press that follows would undo it.
    if (inEvent->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    QLineEdit::focusInEvent(inEvent);
}

void NumberEditWidget::focusOutEvent(QFocusEvent* inEvent)
{
    // The edit's own context menu is not a way of leaving it, and a window that has closed has given its answer.
    if (inEvent->reason() != Qt::PopupFocusReason && window()->isVisible())
        Commit();
    QLineEdit::focusOutEvent(inEvent);
}

} // namespace velaui::detail
