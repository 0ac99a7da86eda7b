#pragma once

#include <QVariantMap>

#include <string_view>

namespace velaui::detail {

/// Reads the XML of a property map: a list becomes a QVariantMap, an array a QVariantList, any number a double, and
/// a key in parentheses its localised text. Throws for a malformed document.
QVariantMap ReadPropertyMap(std::string_view inXML);

/// The localised text of a key in parentheses, "($$$/Key=Default)"; any other text as it is.
QString Localize(const QString& inText);

} // namespace velaui::detail
