#pragma once

#include <QVariantMap>

#include <string_view>

namespace velaui::detail {

/// Reads the XML of a property map: a list becomes a QVariantMap, an array a QVariantList, any number a double, and
/// a key in parentheses its localised text. Throws for a malformed document.
QVariantMap ReadPropertyMap(std::string_view inXML);

} // namespace velaui::detail
