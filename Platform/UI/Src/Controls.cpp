/*
 * Wraps toolkit widgets as control nodes and turns their signals into change notifications. The
 * checkbox, radio group and button connect a signal through Reaction, which holds the node while
 * NotifyChanged runs the handlers in the order they were added. The widget itself holds the value,
 * so there is no copy to keep in step.
 */
#include "velaui/Controls.h"

#include "NodeInternals.h"
#include "RadioGroupWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace velaui::controls {

using detail::MakeWidget;
using detail::RadioGroupWidget;
using detail::WidgetOf;

namespace {

/// Takes a copy of the list: one of them may add another.
void RunHandlers(std::vector<ChangeHandler> inHandlers, UI_ControlView& ioControl)
{
    for (const ChangeHandler& handler : inHandlers)
        handler(UI_ControlMessage(ioControl));
}

} // namespace

void UI_ControlView::NotifyWhenChanged(ChangeHandler inHandler)
{
    mHandlers.push_back(std::move(inHandler));
}

void UI_ControlView::NotifyChanged()
{
    RunHandlers(mHandlers, *this);
}

void UI_InteractiveControlView::NotifyWhenChangedInteractively(ChangeHandler inHandler)
{
    mInteractiveHandlers.push_back(std::move(inHandler));
}

void UI_InteractiveControlView::NotifyChangedInteractively()
{
    RunHandlers(mInteractiveHandlers, *this);
}

UI_Checkbox::UI_Checkbox() : UI_ControlView(MakeWidget<QCheckBox>())
{
    auto& box = WidgetOf<QCheckBox>(*this);
    // Setting the check from code emits toggled but not clicked, so SetValue reaches no handler.
    QObject::connect(&box, &QCheckBox::clicked, detail::Reaction(box, [this] { NotifyChanged(); }));
}

CheckboxValue UI_Checkbox::GetValue() const
{
    return WidgetOf<QCheckBox>(*this).isChecked();
}

void UI_Checkbox::SetValue(CheckboxValue inChecked)
{
    WidgetOf<QCheckBox>(*this).setChecked(inChecked);
}

UI_RadioGroup::UI_RadioGroup() : UI_ControlView(MakeWidget<RadioGroupWidget>())
{
    auto& group = WidgetOf<RadioGroupWidget>(*this);
    // Moving the choice between two buttons emits idToggled twice, once for the button that goes
    // off; only the one that goes on notifies.
    QObject::connect(group.mButtons, &QButtonGroup::idToggled,
                     [notify = detail::Reaction(group, [this] { NotifyChanged(); })](int, bool inChecked) {
                         if (inChecked)
                             notify();
                     });
}

int UI_RadioGroup::GetIndex() const
{
    // Gives -1 while no button is checked.
    return WidgetOf<RadioGroupWidget>(*this).mButtons->checkedId();
}

void UI_RadioGroup::SetIndex(int inIndex)
{
    QButtonGroup& buttons = *WidgetOf<RadioGroupWidget>(*this).mButtons;
    // Keeps the group from emitting idToggled, so a choice made by code does not notify. An index
    // without a button changes nothing.
    const QSignalBlocker silence(buttons);
    if (QAbstractButton* button = buttons.button(inIndex))
        button->setChecked(true);
}

UI_Button::UI_Button() : UI_ControlView(MakeWidget<QPushButton>())
{
    auto& button = WidgetOf<QPushButton>(*this);
    // In a QDialog a push button is auto-default unless told otherwise, and Enter could press it.
    button.setAutoDefault(false);
    QObject::connect(&button, &QPushButton::clicked, detail::Reaction(button, [this] { NotifyChanged(); }));
}

UI_StaticText::UI_StaticText() : UI_ControlView(MakeWidget<QLabel>())
{
    // Left on automatic, the label would render text that looks like markup as rich text.
    WidgetOf<QLabel>(*this).setTextFormat(Qt::PlainText);
}

void UI_StaticText::SetText(velacore::UTF16View inText)
{
    WidgetOf<QLabel>(*this).setText(detail::ToQString(inText));
}

UI_StaticImage::UI_StaticImage() : UI_ControlView(MakeWidget<QLabel>())
{
    auto& label = WidgetOf<QLabel>(*this);
    label.setFrameShape(QFrame::StyledPanel);
    label.setAlignment(Qt::AlignCenter);
}

} // namespace velaui::controls
