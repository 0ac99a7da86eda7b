#pragma once

#include "velaui/Events.h"

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace velaui::detail {

ui::KeyboardEvent ToKeyboardEvent(const QKeyEvent& inEvent);

/// Sees the input of a window before any of its widgets, and gives the capture and the nodes' mouse functions theirs.
/// It is installed as an event filter on the window's handle, which gets every move, tracked by a widget or not.
class InputRouter final : public QObject
{
public:
    explicit InputRouter(QWidget& ioWindow) : mWindow(ioWindow) {}

    /// Ends the capture if it is of this window.
    void EndCapture();

private:
    bool eventFilter(QObject*, QEvent* inEvent) override;

    bool RouteKey(const QKeyEvent& inEvent);
    bool RouteMouse(const QMouseEvent& inEvent);
    bool OfferToMouseFunctions(const QMouseEvent& inEvent);
    bool HandToCapture(const QMouseEvent& inEvent);
    void CommitEditUnlessAt(const QPointF& inPosition);

    QWidget& mWindow;
    bool mPressTaken = false;
};

} // namespace velaui::detail
