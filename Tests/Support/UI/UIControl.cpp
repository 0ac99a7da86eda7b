/*
 * Turns what a test asks of one control into the events of UserInput, and reads the control's
 * state straight from the widget. Actions such as Click, Type and Choose first pass the widget
 * through BringIntoSight, which refuses a hidden one; the calls that take a point skip this. Face
 * swaps a section for its header where the header is what gets clicked, focused or read. The kind
 * of widget is found by dynamic_cast when a call is made, and As throws where none fits. The
 * object holds a bare pointer, so it must not be used once its widget is gone.
 */
#include "UserInput.h"

#include "Capture.h"
#include "NumberEditWidget.h"
#include "RadioGroupWidget.h"
#include "SectionWidget.h"
#include "SliderWidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>

namespace Testing {
namespace {

using namespace velaui::detail;
using UserInput::As;

/// A section stands for its header.
QWidget& Face(QWidget& ioWidget)
{
    auto* section = dynamic_cast<SectionWidget*>(&ioWidget);
    return section ? *section->mHeader : ioWidget;
}

QWidget& BringIntoSight(QWidget& ioWidget)
{
    if (!ioWidget.isVisible())
        throw std::logic_error('"' + ioWidget.objectName().toStdString() + "\" is not visible");
    // Scroll areas can be nested, so the whole window is gone through; an area that does not hold
    // the widget ignores the call.
    for (QScrollArea* area : ioWidget.window()->findChildren<QScrollArea*>())
        area->ensureWidgetVisible(&ioWidget);
    return ioWidget;
}

void ChooseInPopup(QComboBox& ioPopup, int inIndex)
{
    UserInput::Click(ioPopup);
    QAbstractItemView& list = *ioPopup.view();
    // A disabled popup ignores the click and its list stays closed. That counts as no error, just
    // as for other disabled controls.
    if (!list.isVisible())
        return;

    const QModelIndex item = ioPopup.model()->index(inIndex, 0);
    // Has to come before visualRect, which answers for the current scroll position: the centre of
    // an item out of view would lie outside the viewport.
    list.scrollTo(item);
    UserInput::Click(*list.viewport(), list.visualRect(item).center());
    if (list.isVisible()) // The item is disabled.
        UserInput::PressKey(list, Qt::Key_Escape);
}

} // namespace

void UIControl::Click() const
{
    UserInput::Click(BringIntoSight(Face(*mWidget)));
}

void UIControl::Type(const std::string& inText) const
{
    UserInput::Type(As<QLineEdit>(BringIntoSight(*mWidget)), inText);
}

void UIControl::Enter(const std::string& inText) const
{
    Type(inText);
    // A disabled edit takes no focus from the click, so Return would go to whichever widget has it
    // and could set off something else.
    if (IsEnabled())
        UserInput::PressKey(*mWidget, Qt::Key_Return);
}

void UIControl::SlideTo(double inValue) const
{
    auto& slider = As<SliderWidget>(BringIntoSight(*mWidget));
    if (GetCaptureOf(*slider.window()))
        throw std::logic_error("A capture has the pointer");

    // The window rounds positions to whole pixels, so the move goes straight to the slider.
    const QPointF handle = slider.PositionOf(slider.GetValue());
    const QPointF grabbed = handle.toPoint();
    // Carries over what rounding took from the grab point, so that the pointer travels exactly as
    // far as the handle should. With the handle at 40.3 and the goal at 75.6, the press is at 40
    // and the target at 75.3: both distances are 35.3.
    const QPointF target = slider.PositionOf(inValue) + (grabbed - handle);
    UserInput::SendMouse(slider, QEvent::MouseButtonPress, grabbed);
    // The held button is given by hand, because this event bypasses SendMouse, which otherwise
    // fills it in.
    QMouseEvent move(QEvent::MouseMove, target, slider.mapToGlobal(target), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&slider, &move);
    UserInput::SendMouse(slider, QEvent::MouseButtonRelease, target);
}

void UIControl::Choose(int inIndex) const
{
    if (inIndex < 0 || inIndex >= std::ssize(Items()))
        throw std::logic_error('"' + mWidget->objectName().toStdString() + "\" has no such item");
    // BringIntoSight runs as part of the condition, so a popup is scrolled into place too. A radio
    // button is looked up by its id, which therefore has to match its position in Items.
    if (auto* group = dynamic_cast<RadioGroupWidget*>(&BringIntoSight(*mWidget)))
        UserInput::Click(*group->mButtons->button(inIndex));
    else
        ChooseInPopup(As<QComboBox>(*mWidget), inIndex);
}

void UIControl::Choose(const std::string& inItem) const
{
    const std::vector<std::string> items = Items();
    // An unknown name gives the index one past the last, such as 3 for three items, which the
    // other overload rejects. Of equal names the first is taken.
    Choose(static_cast<int>(std::ranges::find(items, inItem) - items.begin()));
}

void UIControl::Focus() const
{
    // The window has to be active first, or the widget would merely be noted as the one to get the
    // focus later.
    UserInput::Activate(*mWidget);
    BringIntoSight(Face(*mWidget)).setFocus();
}

void UIControl::Wheel(int inNotches) const
{
    UserInput::SendWheel(BringIntoSight(*mWidget), inNotches);
}

void UIControl::PressAt(PointT<double> inPoint) const
{
    // Neither scrolls nor checks visibility, since a hidden widget still has a place in the window
    // to reckon from.
    UserInput::SendMouse(*mWidget, QEvent::MouseButtonPress, {inPoint.mX, inPoint.mY});
}

void UIControl::MoveTo(PointT<double> inPoint) const
{
    UserInput::SendMouse(*mWidget, QEvent::MouseMove, {inPoint.mX, inPoint.mY});
}

void UIControl::ReleaseAt(PointT<double> inPoint) const
{
    UserInput::SendMouse(*mWidget, QEvent::MouseButtonRelease, {inPoint.mX, inPoint.mY});
}

void UIControl::ClickAt(PointT<double> inPoint) const
{
    PressAt(inPoint);
    ReleaseAt(inPoint);
}

double UIControl::Value() const
{
    if (const auto* slider = dynamic_cast<SliderWidget*>(mWidget))
        return slider->GetValue();
    if (const auto* edit = dynamic_cast<NumberEditWidget*>(mWidget))
        return edit->GetValue();
    if (const auto* popup = dynamic_cast<QComboBox*>(mWidget))
        return popup->currentIndex();
    if (const auto* group = dynamic_cast<RadioGroupWidget*>(mWidget))
        return group->mButtons->checkedId();
    // What remains has to be a button, such as a checkbox or a section's header; anything else
    // throws.
    return As<QAbstractButton>(Face(*mWidget)).isChecked() ? 1 : 0;
}

std::pair<double, double> UIControl::Range() const
{
    const auto* slider = dynamic_cast<SliderWidget*>(mWidget);
    const auto range = slider ? slider->GetRange() : As<NumberEditWidget>(*mWidget).mLimits;
    return {range.mMin, range.mMax};
}

std::string UIControl::Text() const
{
    // Read as a Qt property, so labels, edits and buttons need no cases of their own. A widget
    // without the property gives an empty string.
    return Face(*mWidget).property(dynamic_cast<QComboBox*>(mWidget) ? "currentText" : "text").toString().toStdString();
}

std::vector<std::string> UIControl::Items() const
{
    std::vector<std::string> items;
    if (const auto* group = dynamic_cast<RadioGroupWidget*>(mWidget))
    {
        for (const QAbstractButton* button : group->mButtons->buttons())
            items.push_back(button->text().toStdString());
        return items;
    }

    const auto& popup = As<QComboBox>(*mWidget);
    for (int i = 0; i < popup.count(); ++i)
        items.push_back(popup.itemText(i).toStdString());
    return items;
}

bool UIControl::IsItemEnabled(int inIndex) const
{
    // An index out of range has no flags, so it reads as disabled.
    return As<QComboBox>(*mWidget).model()->index(inIndex, 0).flags().testFlag(Qt::ItemIsEnabled);
}

bool UIControl::IsEnabled() const
{
    return mWidget->isEnabled();
}

bool UIControl::IsVisible() const
{
    return mWidget->isVisible();
}

bool UIControl::IsWhollyInSight() const
{
    for (const QWidget* around = mWidget->parentWidget(); around; around = around->parentWidget())
    {
        // Checked against each ancestor, since any of them may clip. A control at y 90 that is 20
        // high reaches 110 and fails in a view 100 high.
        if (!around->rect().contains(QRect(mWidget->mapTo(around, QPoint()), mWidget->size())))
            return false;
    }
    return IsVisible();
}

RectT<int> UIControl::Rect() const
{
    return {mWidget->x(), mWidget->y(), mWidget->width(), mWidget->height()};
}

Screenshot UIControl::Grab() const
{
    // A hidden control is grabbed where it stands, because BringIntoSight would throw for it.
    return UserInput::Grab(mWidget->isVisible() ? BringIntoSight(*mWidget) : *mWidget);
}

} // namespace Testing
