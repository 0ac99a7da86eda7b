#include "InputRouter.h"

#include "Capture.h"
#include "NodeInternals.h"
#include "NumberEditWidget.h"

#include <QApplication>
#include <QKeyEvent>

namespace velaui::detail {
namespace {

/// An event of the window, as a node sees it.
ui::MouseEvent ToMouseEvent(const QMouseEvent& inEvent, const ui::UI_Node& inNode)
{
    const QWidget& widget = WidgetOf(inNode);
    const QPointF position = widget.mapFrom(widget.window(), inEvent.position());
    const PointT<float> point{static_cast<float>(position.x()), static_cast<float>(position.y())};

    if (inEvent.type() == QEvent::MouseMove)
        return {ui::MouseAction::Move, ui::MouseButton::None, point};
    return {inEvent.type() == QEvent::MouseButtonPress ? ui::MouseAction::Down : ui::MouseAction::Up,
            inEvent.button() == Qt::LeftButton ? ui::MouseButton::Left : ui::MouseButton::Other, point};
}

} // namespace

ui::KeyboardEvent ToKeyboardEvent(const QKeyEvent& inEvent)
{
    if (inEvent.key() == Qt::Key_Escape)
        return {ui::KeyCode::Escape};
    return {inEvent.key() == Qt::Key_Space ? ui::KeyCode::Space : ui::KeyCode::Other};
}

void InputRouter::EndCapture()
{
    Guarded([this] {
        if (const auto capture = GetCaptureOf(mWindow))
            capture->EndInputCapture();
    });
}

bool InputRouter::eventFilter(QObject*, QEvent* inEvent)
{
    if (!inEvent->isInputEvent() || QApplication::activePopupWidget())
        return false;

    bool taken = true; // An event whose handler has thrown goes no further.
    Guarded([&] {
        switch (inEvent->type())
        {
        case QEvent::KeyPress:
            taken = RouteKey(static_cast<QKeyEvent&>(*inEvent));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            taken = RouteMouse(static_cast<QMouseEvent&>(*inEvent));
            break;
        case QEvent::MouseButtonDblClick: // It repeats the second press, and goes where that went.
            taken = mPressTaken;
            break;
        default:
            taken = false;
        }
    });

    if (inEvent->type() == QEvent::MouseButtonPress)
        mPressTaken = taken;
    return taken;
}

bool InputRouter::RouteKey(const QKeyEvent& inEvent)
{
    const auto capture = GetCaptureOf(mWindow);
    return capture && capture->DoKeyboardEvent(ToKeyboardEvent(inEvent));
}

bool InputRouter::RouteMouse(const QMouseEvent& inEvent)
{
    const bool isPress = inEvent.type() == QEvent::MouseButtonPress;
    if (isPress)
        CommitEditUnlessAt(inEvent.position());
    if (HandToCapture(inEvent))
        return true;

    // While a button is held, the pointer belongs to the widget that was pressed.
    const bool isFree = inEvent.type() != QEvent::MouseButtonRelease && inEvent.buttons() == inEvent.button();
    if (!isFree)
        return false;
    const bool taken = OfferToMouseFunctions(inEvent);
    return HandToCapture(inEvent) || taken;
}

bool InputRouter::OfferToMouseFunctions(const QMouseEvent& inEvent)
{
    for (const QWidget* widget = mWindow.childAt(inEvent.position().toPoint()); widget; widget = widget->parentWidget())
    {
        const ui::UI_NodePtr node = NodeOf(*widget);
        if (!node)
            continue;
        if (NodeInternals::OfferMouseEvent(*node, ToMouseEvent(inEvent, *node)))
            return true;
        if (!dynamic_cast<const ui::UI_SubView*>(node.get()))
            break;
    }
    return false;
}

bool InputRouter::HandToCapture(const QMouseEvent& inEvent)
{
    const auto capture = GetCaptureOf(mWindow);
    if (!capture)
        return false;

    // A move with no button held means that the release went to another window.
    const bool isOver = capture->GetEnding() == ui::InputCapture::Ends::OnRelease && inEvent.buttons() == Qt::NoButton;
    if (!isOver || inEvent.type() == QEvent::MouseButtonRelease)
        Guarded([&] { capture->DoPointerEvent(ToMouseEvent(inEvent, *capture->GetNode())); });
    if (isOver)
        capture->EndInputCapture();
    return true;
}

void InputRouter::CommitEditUnlessAt(const QPointF& inPosition)
{
    // Losing the focus commits too, but a click on a view, or in a window that is not active, moves no focus.
    auto* edit = dynamic_cast<NumberEditWidget*>(mWindow.focusWidget());
    if (edit && edit != mWindow.childAt(inPosition.toPoint()))
        edit->Commit();
}

} // namespace velaui::detail
