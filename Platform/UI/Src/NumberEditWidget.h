#pragma once

#include "velaui/Controls.h"

#include <QLineEdit>

#include <limits>

namespace velaui::detail {

/// Unlike the toolkit's spin box, it neither rounds nor limits the value that the program gives it.
class NumberEditWidget final : public QLineEdit
{
public:
    NumberEditWidget();

    double GetValue() const { return mValue; }
    /// Drops what has been typed but not committed.
    void SetValue(double inValue);

    /// Takes what has been typed, if anything has, and ends the user's change, with the steps before it. What is no
    /// number is dropped.
    void Commit();

    controls::ValueRange mLimits{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    int mDecimals = 0;
    double mIncrement = 1;
    double mShiftIncrement = 1;
    double mCommandIncrement = 1;
    /// Each change by the user: a step, or an entry that is committed.
    std::function<void()> mOnUserChange;
    /// Once the user has committed the change.
    std::function<void()> mOnCommit;

private:
    void keyPressEvent(QKeyEvent* inEvent) override;
    void focusInEvent(QFocusEvent* inEvent) override;
    void focusOutEvent(QFocusEvent* inEvent) override;

    double Limit(double inValue) const;
    void TakeEntry();
    void Step(int inDirection, Qt::KeyboardModifiers inModifiers);
    void ChangeTo(double inValue);

    double mValue = 0;
    bool mUncommitted = false;
};

} // namespace velaui::detail
