#pragma once

#include "velacore/Geometry.h"

namespace velaui::ui {

enum class MouseAction
{
    Down,
    Move,
    Up
};

enum class MouseButton
{
    None, ///< Of a move.
    Left,
    Other
};

struct MouseEvent
{
    MouseAction mAction;
    MouseButton mButton;
    PointT<float> mPosition;

    /// Each press of a double click counts as a single one.
    bool IsLeftButtonSingleDown() const { return mAction == MouseAction::Down && mButton == MouseButton::Left; }
};

enum class KeyCode
{
    Other = 0,
    Escape = 27,
    Space = 32
};

/// A key going down.
struct KeyboardEvent
{
    KeyCode mKeyCode;
};

} // namespace velaui::ui
