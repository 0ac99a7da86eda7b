#pragma once

// Everything here may be called on any thread and needs no display.

#include "velaui/Penwork.h"

#include <string_view>

namespace velaui {

namespace skin {

/// The suffix, behind a dot, of the resources made for skin version 7.
inline constexpr std::string_view kSkinSetV7 = "V7";

} // namespace skin

namespace skins {
namespace core {

class SkinManager
{
public:
    /// 7 unless the host has set another.
    static int GetSkinVersion();
    /// For the host, before it opens a window.
    static void SetSkinVersion(int inVersion);
};

} // namespace core

bool IsRunningV7OrBeyond();

namespace utilities {

penwork::ColorRGBA GetFieldBorderColor();
penwork::ColorRGBA GetTabBackgroundColor();

} // namespace utilities
} // namespace skins

namespace ui {

enum class ThemeColor
{
    FieldBorder = 208
};

/// The colours of the skins before version 7.
class Theme
{
public:
    static const Theme& Get();
    penwork::ColorRGBA GetColor(ThemeColor inColor) const;
};

} // namespace ui
} // namespace velaui
