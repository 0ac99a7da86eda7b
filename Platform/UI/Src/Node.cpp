/*
 * Ties each node to one toolkit widget and keeps the two trees alike. Parents own their child
 * nodes through shared pointers, while a widget refers back through a weak pointer in a property,
 * which is filled in when the node is attached. Painting and signals reach the node through that
 * pointer and hold it until the call ends. Either side may go first: a node's end deletes its
 * widget, at once or through the main thread's queue, and once the toolkit has deleted a widget,
 * GetWidget throws.
 */
#include "NodeInternals.h"
#include "Surface.h"

#include "velacore/Threads.h"

#include <QApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>

namespace velaui {
namespace {

/// Every node's widget has this property, which holds a WeakNode.
constexpr char kNodeProperty[] = "velaui.node";
using WeakNode = std::weak_ptr<ui::UI_Node>;

class SubViewWidget final : public QWidget
{
    void paintEvent(QPaintEvent*) override
    {
        const ui::UI_NodePtr node = detail::NodeOf(*this);
        if (!node)
            return;
        detail::Surface surface(*this);
        penwork::Penwork penwork{detail::GetSupplier(), surface};
        detail::Guarded([&] { detail::NodeInternals::Draw(static_cast<ui::UI_SubView&>(*node), penwork); });
    }
};

/// The widgets of the children are taken out first: each goes with its own node.
void DeleteWidget(const QPointer<QWidget>& inWidget, const std::vector<QPointer<QWidget>>& inChildren)
{
    if (!inWidget)
        return;
    for (const QPointer<QWidget>& child : inChildren)
    {
        // False for a child widget that is gone or has since moved to another parent; such a one
        // is left alone.
        if (inWidget->isAncestorOf(child))
            child->setParent(nullptr);
    }
    delete inWidget.data();
}

} // namespace

namespace ui {

struct UI_Node::Peer
{
    QPointer<QWidget> mWidget;
    // The wanted visibility, kept for Attach, since a widget without a parent is not shown.
    bool mShown = true;
};

UI_Node::UI_Node(QWidget* inWidget) : mPeer(new Peer{inWidget})
{
    // In a constructor weak_from_this is still empty. The empty value just marks the widget as a
    // node's, which DeleteRemainingNodeWidgets looks for.
    inWidget->setProperty(kNodeProperty, QVariant::fromValue(WeakNode()));
    inWidget->resize(0, 0);
}

UI_Node::~UI_Node()
{
    std::vector<QPointer<QWidget>> childWidgets;
    for (const UI_NodePtr& child : mChildren)
    {
        // A child that others still own lives on without a parent.
        child->mParent = nullptr;
        childWidgets.push_back(child->mPeer->mWidget);
    }

    // Inside an event loop the widget may be in the middle of the very event that ended its node.
    if (detail::IsApplicationThread() && QThread::currentThread()->loopLevel() == 0)
        DeleteWidget(mPeer->mWidget, childWidgets);
    else
        velacore::threads::CallFromMainThread(std::bind(DeleteWidget, mPeer->mWidget, std::move(childWidgets)));
}

QWidget& UI_Node::GetWidget() const
{
    detail::RequireApplication();
    VELA_THROW_IF(!mPeer->mWidget, "The node has outlived its widget");
    return *mPeer->mWidget;
}

void UI_Node::UI_SetNodeID(std::string inID)
{
    GetWidget().setObjectName(QString::fromStdString(inID));
    mID = std::move(inID);
}

UI_NodePtr UI_Node::UI_GetParentNode() const
{
    return mParent ? mParent->weak_from_this().lock() : nullptr;
}

std::size_t UI_Node::UI_GetIndex() const
{
    if (!mParent)
        return 0;
    const std::vector<UI_NodePtr>& siblings = mParent->mChildren;
    return std::ranges::find(siblings, this, &UI_NodePtr::get) - siblings.begin();
}

void UI_Node::ChildInsert(std::size_t inIndex, const UI_NodePtr& inChild)
{
    VELA_THROW_IF(inChild->mParent, "The node has a parent already");
    detail::NodeInternals::Attach(*inChild, GetChildArea());

    inIndex = std::min(inIndex, mChildren.size());
    // Stacking follows the order of the children. Inserting X at 1 into A, B, C puts it under B,
    // giving A, X, B, C. An index of 9 becomes 3, and the new widget is on top already.
    if (inIndex < mChildren.size())
        inChild->GetWidget().stackUnder(&mChildren[inIndex]->GetWidget());
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(inIndex), inChild);
    inChild->mParent = this;
}

void UI_Node::ChildPushBack(const UI_NodePtr& inChild)
{
    ChildInsert(mChildren.size(), inChild);
}

RectT<float> UI_Node::UI_GetLocalRectF(Coordinates inCoordinates) const
{
    return inCoordinates == Coordinates::Parent ? mRect : RectT<float>{0, 0, mRect.mWidth, mRect.mHeight};
}

void UI_Node::UI_SetLocalRectF(const RectT<float>& inRect)
{
    detail::RequireApplication();
    mRect = inRect;
    PlaceWidget();
}

void UI_Node::PlaceWidget()
{
    // The widget gets whole pixels, while mRect keeps the fractions.
    GetWidget().setGeometry(detail::ToQRectF(mRect).toRect());
}

void UI_Node::UI_Show(bool inShown)
{
    QWidget& widget = GetWidget();
    mPeer->mShown = inShown;
    if (widget.parentWidget()) // Any other would become a window.
        widget.setVisible(inShown);
}

void UI_Node::UI_SetEnabled(bool inEnabled)
{
    GetWidget().setEnabled(inEnabled);
}

void UI_Node::UI_GainKeyboardFocus()
{
    GetWidget().setFocus();
}

void UI_Node::UI_Invalidate()
{
    GetWidget().update();
}

void UI_Node::UI_UpdateNow()
{
    GetWidget().repaint();
}

void UI_Node::UI_AddCustomMouseEventFunction(MouseEventFunction inFunction)
{
    mMouseFunctions.push_back(std::move(inFunction));
}

UI_SubView::UI_SubView() : UI_Node(detail::MakeWidget<SubViewWidget>()) {}

} // namespace ui

namespace detail {

void NodeInternals::Attach(ui::UI_Node& ioNode, QWidget& ioParent)
{
    QWidget& widget = ioNode.GetWidget();
    widget.setProperty(kNodeProperty, QVariant::fromValue(ioNode.weak_from_this()));
    widget.setParent(&ioParent);
    // Changing the parent hides a widget, so the visibility has to be set after it.
    widget.setVisible(ioNode.mPeer->mShown);
    ioNode.PlaceWidget();
}

bool NodeInternals::OfferMouseEvent(ui::UI_Node& ioNode, const ui::MouseEvent& inEvent)
{
    const auto functions = ioNode.mMouseFunctions; // One of them may add another.
    // Stops at the first function that takes the event; later ones do not see it.
    return std::ranges::any_of(functions, [&](const auto& inFunction) { return inFunction(ioNode, inEvent); });
}

ui::UI_NodePtr NodeOf(const QWidget& inWidget)
{
    // Null for a widget without the property, and for a node that is not yet attached or already
    // gone.
    return inWidget.property(kNodeProperty).value<WeakNode>().lock();
}

std::function<void()> Reaction(const QWidget& inWidget, std::function<void()> inCall)
{
    return [&inWidget, call = std::move(inCall)] {
        // The last reference to the node may be dropped here, inside its widget's own signal. In
        // an event loop the node's destructor then leaves the widget's deletion to a later task.
        if (const ui::UI_NodePtr keptAlive = NodeOf(inWidget))
            Guarded(call);
    };
}

void DeleteRemainingNodeWidgets()
{
    const QWidgetList roots = QApplication::topLevelWidgets();
    // Deleting one root may delete others with it, and their guarded pointers then read null.
    for (const QPointer<QWidget>& root : std::vector<QPointer<QWidget>>(roots.begin(), roots.end()))
    {
        if (root && root->property(kNodeProperty).isValid())
            delete root.data();
    }
}

} // namespace detail
} // namespace velaui
