#pragma once

#include "Support/UIDriver.h"

#include <QEvent>
#include <QWidget>

#include <stdexcept>

/// Each event goes to the handle of the widget's window, as the window system's would.
namespace Testing::UserInput {

void SendMouse(QWidget& ioWidget, QEvent::Type inType, QPointF inPoint);
void Click(QWidget& ioWidget, QPointF inPoint);
void Click(QWidget& ioWidget);
void SendWheel(QWidget& ioWidget, int inNotches);
void PressKey(QWidget& ioWidget, int inKey, Qt::KeyboardModifiers inModifiers = {}, const QString& inText = {});
/// Clicks into the edit, selects its text and types over it.
void Type(QWidget& ioEdit, const std::string& inText);

/// Makes the widget's window the one that gets the keys.
void Activate(QWidget& ioWidget);
Screenshot Grab(QWidget& ioWidget);

template <class Widget>
Widget& As(QWidget& ioWidget)
{
    if (auto* widget = dynamic_cast<Widget*>(&ioWidget))
        return *widget;
    throw std::logic_error('"' + ioWidget.objectName().toStdString() + "\" is of another kind than expected");
}

} // namespace Testing::UserInput
