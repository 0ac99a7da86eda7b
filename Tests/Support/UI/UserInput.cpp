/*
 * Builds mouse, wheel and key events and hands them to the native window, from where Qt finds the
 * receiver as it does for real input. Mouse positions are therefore converted to window
 * coordinates, and keys go to the widget with the focus, not to the one passed in. Each sender
 * ends with Settle, so the effects have been worked off when it returns. The held button is shared
 * state that lasts from a press to its release.
 */
#include "UserInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <qtestspontaneevent.h>

namespace Testing {
namespace UserInput {
namespace {

// Kept across calls, so that moves and wheel turns between press and release count as made with
// the button down.
Qt::MouseButtons sHeldButtons;

QPointF InWindow(const QWidget& inWidget, QPointF inPoint)
{
    return inWidget.mapTo(inWidget.window(), inPoint);
}

void Send(QWidget& ioWidget, QEvent&& ioEvent)
{
    QSpontaneKeyEvent::setSpontaneous(&ioEvent); // Or a wheel event would not reach the views around.
    // Calls notify directly, because sendEvent would clear the spontaneous mark again.
    QCoreApplication::instance()->notify(ioWidget.window()->windowHandle(), &ioEvent);
}

} // namespace

void SendMouse(QWidget& ioWidget, QEvent::Type inType, QPointF inPoint)
{
    const bool isMove = inType == QEvent::MouseMove;
    if (!isMove)
        sHeldButtons.setFlag(Qt::LeftButton, inType == QEvent::MouseButtonPress);
    if (inType == QEvent::MouseButtonPress)
        Activate(ioWidget);

    // Worked out after Activate, which runs queued tasks that may move the widget.
    const QPointF position = InWindow(ioWidget, inPoint);
    Send(ioWidget, QMouseEvent(inType, position, position, ioWidget.mapToGlobal(inPoint),
                               isMove ? Qt::NoButton : Qt::LeftButton, sHeldButtons, Qt::NoModifier));
    UIDriver::Settle();
}

void Click(QWidget& ioWidget, QPointF inPoint)
{
    for (const auto type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        SendMouse(ioWidget, type, inPoint);
}

void Click(QWidget& ioWidget)
{
    // Near the left end, since a checkbox is wider than the part of it that takes clicks.
    Click(ioWidget, QPointF(ioWidget.height(), ioWidget.height()) / 2);
}

void SendWheel(QWidget& ioWidget, int inNotches)
{
    const QPointF middle = QRectF(ioWidget.rect()).center();
    Send(ioWidget, QWheelEvent(InWindow(ioWidget, middle), ioWidget.mapToGlobal(middle), {},
                               {0, inNotches * QWheelEvent::DefaultDeltasPerStep}, sHeldButtons, Qt::NoModifier,
                               Qt::NoScrollPhase, false));
    UIDriver::Settle();
}

void PressKey(QWidget& ioWidget, int inKey, Qt::KeyboardModifiers inModifiers, const QString& inText)
{
    Activate(ioWidget);
    Send(ioWidget, QKeyEvent(QEvent::KeyPress, inKey, inModifiers, inText));
    Send(ioWidget, QKeyEvent(QEvent::KeyRelease, inKey, inModifiers, inText));
    UIDriver::Settle();
}

void Type(QWidget& ioEdit, const std::string& inText)
{
    Click(ioEdit);
    // Without the focus, the keys below would change some other widget.
    if (!ioEdit.isEnabled())
        return;
    PressKey(ioEdit, Qt::Key_A, Qt::ControlModifier);
    // Needed for an empty text, whose key event would insert nothing and leave the old text in
    // place.
    PressKey(ioEdit, Qt::Key_Delete);
    // The edit inserts the event's text whatever the key is, so the whole string goes in at once.
    PressKey(ioEdit, Qt::Key_unknown, {}, QString::fromStdString(inText));
}

void Activate(QWidget& ioWidget)
{
    if (!ioWidget.window()->isVisible())
        throw std::logic_error("The window has closed");
    // An open popup already gets the keys, and activating the window beneath could close it.
    if (ioWidget.isActiveWindow() || QApplication::activePopupWidget())
        return;
    ioWidget.activateWindow();
    UIDriver::Settle();
}

Screenshot Grab(QWidget& ioWidget)
{
    const QRect place(ioWidget.mapTo(ioWidget.window(), QPoint()), ioWidget.size());
    // Taken from the window rather than the widget, so views lying over it are in the picture.
    const QImage image = ioWidget.window()->grab(place).toImage();
    Screenshot screenshot{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
    {
        // Uses the image's size, which exceeds the widget's on a scaled screen. The mask drops
        // alpha, so that only colours are compared.
        for (int x = 0; x < image.width(); ++x)
            screenshot.mPixels.push_back(image.pixel(x, y) & RGB_MASK);
    }
    return screenshot;
}

} // namespace UserInput
} // namespace Testing
