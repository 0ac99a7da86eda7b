#pragma once

#include "Greys.h"

#include <QPainter>

namespace velaui::detail {

/// Gives the application the flat dark look.
void InstallStyle();

/// The font of the running skin. Its size is in pixels, since the archives place their controls in pixels.
QFont GetSkinFont();

QColor ToQColor(Grey inGrey);

/// A filled box with a border inside the rectangle and the corners of the running skin.
void DrawBox(QPainter& ioPainter, const QRectF& inRect, Grey inFill, Grey inBorder);
void DrawChevron(QPainter& ioPainter, const QPointF& inCenter, Qt::ArrowType inDirection, Grey inGrey);

} // namespace velaui::detail
