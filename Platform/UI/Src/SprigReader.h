#pragma once

#include "NodeDescription.h"

#include <string_view>

namespace velaui::detail {

/// Whether the text is a layout in the older dialect, whose document element is "sprig".
bool IsSprig(std::string_view inXML);

/// Reads a layout in the older dialect: an element for each view, named by its kind, with its bounds and properties
/// as attributes. Its popup items and radio buttons become the properties that the property map would give, and the
/// buttons of a row go to the row's parent. Throws for a malformed document or a view of an unknown kind.
NodeDescription ReadSprig(std::string_view inXML);

} // namespace velaui::detail
