/*
 * Outlines a rectangle with a line of width 1 in the field border color of the running skin.
 */
#pragma once

#include "velaui/Skins.h"

namespace Kestrel::Dialog {

/// The line around the histograms and the curve editor.
inline void StrokeFieldBorder(velaui::penwork::SurfaceInterface& ioSurface, const RectT<float>& inBounds)
{
    using namespace velaui;
    // From V7 on the color comes from the skin utilities, and before that from the theme's own
    // colors.
    const penwork::ColorRGBA color = skins::IsRunningV7OrBeyond()
                                         ? skins::utilities::GetFieldBorderColor()
                                         : ui::Theme::Get().GetColor(ui::ThemeColor::FieldBorder);
    penwork::Path border;
    border.AddRect(inBounds);
    ioSurface.StrokePath({.mColor = color, .mWidth = 1}, border);
}

} // namespace Kestrel::Dialog
