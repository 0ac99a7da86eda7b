#pragma once

// The theme has no colour at all, so that nothing beside the picture biases the eye that judges it.

namespace velaui::detail {

/// The level of all three components, from 0 to 255.
enum class Grey
{
    Well = 24,
    Field = 30,
    Window = 41,
    Panel = 49,
    DisabledBorder = 58,
    Header = 62,
    Button = 66,
    Border = 82,
    Hover = 88,
    Selection = 104,
    DisabledText = 112,
    Mark = 150,
    Focus = 176,
    Text = 208,
    BrightText = 244
};

} // namespace velaui::detail
