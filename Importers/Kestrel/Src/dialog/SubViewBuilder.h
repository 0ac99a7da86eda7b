#pragma once

#include "velaui/NodeBuilder.h"

#include <span>

namespace Kestrel::Dialog {

template <class Node>
using Ref = velacore::IntrusivePtr<Node>;

/// The archive for the host's skin, or else the plain one; empty when the module has neither.
std::vector<char> LoadXMLArchiveResource(std::string_view inName);

/// Throws the host's type-conversion error for a node of another class, and for none.
template <class Control>
Ref<Control> CastNode(velaui::ui::UI_Node* inNode)
{
    auto* control = dynamic_cast<Control*>(inNode);
    if (!control)
        velacore::config::ThrowError("$$$/velacore/utility/Error/InvalidTypeConversion=Invalid type conversion.");
    return {inNode->shared_from_this(), control};
}

template <class Control>
Ref<Control> FindControl(std::string_view inID, const velaui::ui::NodeMap& inNodes)
{
    const auto entry = inNodes.find(inID);
    return CastNode<Control>(entry != inNodes.end() ? entry->second : nullptr);
}

/// The tree of nodes that an archive describes, and its nodes by id.
class SubViewBuilder
{
public:
    explicit SubViewBuilder(std::span<const char> inArchive);

    Ref<velaui::ui::UI_SubView> GetRootNode() const { return CastNode<velaui::ui::UI_SubView>(mRoot.get()); }

    template <class Control>
    Ref<Control> GetControl(std::string_view inID) const
    {
        return FindControl<Control>(inID, mNodes);
    }

private:
    velaui::ui::NodeMap mNodes;
    velaui::ui::UI_NodePtr mRoot;
};

} // namespace Kestrel::Dialog
