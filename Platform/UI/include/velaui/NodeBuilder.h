#pragma once

#include "velaui/Node.h"

#include <map>

namespace velaui::ui {

/// Of nodes that share an id it has the first. The tree owns the nodes.
using NodeMap = std::map<std::string, UI_Node*, std::less<>>;

/// Makes a tree of nodes from an archive in the property-map format, or from a layout in the older dialect, whose
/// document element is "sprig".
class UI_NodeBuilder
{
public:
    explicit UI_NodeBuilder(std::string inArchive) : mArchive(std::move(inArchive)) {}

    /// Answers the root, or nothing for an empty text. Throws for a malformed one, and then leaves the map alone.
    UI_NodePtr Build(NodeMap& outNodes) const;

private:
    std::string mArchive;
};

} // namespace velaui::ui
