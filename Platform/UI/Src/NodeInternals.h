#pragma once

#include "Application.h"

#include "velaui/Node.h"

#include <QWidget>

namespace velaui::detail {

/// What the library, but not its clients, may do with a node.
struct NodeInternals
{
    static QWidget& GetWidget(const ui::UI_Node& inNode) { return inNode.GetWidget(); }
    /// Puts the node's widget into another, from when on its events reach the node.
    static void Attach(ui::UI_Node& ioNode, QWidget& ioParent);
    /// Asks the node's mouse functions in turn, until one takes the event.
    static bool OfferMouseEvent(ui::UI_Node& ioNode, const ui::MouseEvent& inEvent);
    static void Draw(ui::UI_SubView& ioView, penwork::Penwork& ioPenwork) { ioView.UI_Draw(ioPenwork); }
};

/// The widget of a node whose class made it a `Widget`.
template <class Widget = QWidget>
Widget& WidgetOf(const ui::UI_Node& inNode)
{
    return static_cast<Widget&>(NodeInternals::GetWidget(inNode));
}

/// Empty for a part of a control, for a widget never attached, and once the node has gone.
ui::UI_NodePtr NodeOf(const QWidget& inWidget);

/// A reaction of a node to its widget: it keeps the node alive while it runs, is skipped once the node has gone, and
/// lets no exception out.
std::function<void()> Reaction(const QWidget& inWidget, std::function<void()> inCall);

/// For the end of the application, which no widget may outlive. Nodes that are left throw when they are used.
void DeleteRemainingNodeWidgets();

} // namespace velaui::detail
