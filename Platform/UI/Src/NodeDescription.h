#pragma once

#include <QVariantMap>

#include <string>
#include <vector>

namespace velaui::detail {

/// A node as an archive or a layout describes it, in either language.
struct NodeDescription
{
    std::string mAdapter; ///< The node's class, as "velaui::controls::UI_Popup".
    /// Of all its classes at once; a property that it lacks reads as empty, 0 or false.
    QVariantMap mProperties;
    std::vector<NodeDescription> mChildren;
};

} // namespace velaui::detail
