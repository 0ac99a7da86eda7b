#pragma once

// The user interface belongs to one thread: the first to use it. It sets itself up at that use, and throws a
// vela_exception when there is no display or when another thread calls. An exception that leaves a handler, a mouse
// function, a capture or a drawing function is logged and goes no further.

#include "velacore/Geometry.h"
#include "velacore/References.h"
#include "velaui/Events.h"
#include "velaui/Penwork.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace velaui::detail {
struct NodeInternals;
}

namespace velaui::ui {

class UI_Node;
using UI_NodePtr = velacore::IntrusivePtr<UI_Node>;

enum class Coordinates
{
    Own, ///< The origin is the node's top left corner.
    Parent
};

/// Answers whether it took the event, whose position is in the node's own coordinates.
using MouseEventFunction = std::function<bool(UI_Node&, const MouseEvent&)>;

/// A rectangle of a window. Made with std::make_shared, enabled and shown; a parent owns its children, and a child
/// may outlive its parent. The last owner may let go on any thread.
class UI_Node : public std::enable_shared_from_this<UI_Node>
{
public:
    UI_Node(const UI_Node&) = delete;
    virtual ~UI_Node();

    const std::string& UI_GetNodeID() const { return mID; }
    void UI_SetNodeID(std::string inID);

    /// Empty for a root.
    UI_NodePtr UI_GetParentNode() const;
    /// The position among its parent's children, which is also the order of drawing and of keyboard focus.
    std::size_t UI_GetIndex() const;
    /// The child must have no parent yet. A position past the end appends.
    void ChildInsert(std::size_t inIndex, const UI_NodePtr& inChild);
    void ChildPushBack(const UI_NodePtr& inChild);

    RectT<float> UI_GetLocalRectF(Coordinates inCoordinates) const;
    /// In the parent's coordinates.
    void UI_SetLocalRectF(const RectT<float>& inRect);

    void UI_Show(bool inShown);
    void UI_Hide() { UI_Show(false); }
    void UI_SetEnabled(bool inEnabled);
    void UI_GainKeyboardFocus();

    /// Has the node drawn again soon.
    void UI_Invalidate();
    /// Draws it before returning.
    void UI_UpdateNow();

    /// The function gets the presses, and the moves with no button held, over this node and over those of its
    /// descendants that did not take them. Controls take all of theirs.
    void UI_AddCustomMouseEventFunction(MouseEventFunction inFunction);

protected:
    /// Takes over the widget.
    explicit UI_Node(QWidget* inWidget);
    QWidget& GetWidget() const;

private:
    friend detail::NodeInternals;
    struct Peer;

    /// The widget in which the children's widgets lie.
    virtual QWidget& GetChildArea() const { return GetWidget(); }
    virtual void PlaceWidget();

    std::unique_ptr<Peer> mPeer;
    std::string mID;
    RectT<float> mRect;
    UI_Node* mParent = nullptr;
    std::vector<UI_NodePtr> mChildren;
    std::vector<MouseEventFunction> mMouseFunctions;
};

/// A transparent container, and the base of views that draw themselves.
class UI_SubView : public UI_Node
{
public:
    UI_SubView();

protected:
    /// Draws the whole view, in its own coordinates.
    virtual void UI_Draw(penwork::Penwork& /*ioPenwork*/) {}

private:
    friend detail::NodeInternals;
};

} // namespace velaui::ui
