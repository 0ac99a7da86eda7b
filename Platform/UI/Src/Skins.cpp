/*
 * Answers queries for the skin version and for theme colours, from one process-wide version number
 * and the shared greys.
 */
#include "velaui/Skins.h"

#include "Greys.h"

#include <atomic>

namespace velaui {
namespace {

constexpr int kVersion7 = 7;
// Atomic, so that one thread may set the version while another reads it.
std::atomic<int> sSkinVersion{kVersion7};

penwork::ColorRGBA ToColor(detail::Grey inGrey)
{
    // Maps 0 to 255 onto 0 to 1, so a grey of 51 becomes 0.2 in the three channels.
    const float level = static_cast<float>(inGrey) / 255;
    return {level, level, level};
}

} // namespace

int skins::core::SkinManager::GetSkinVersion()
{
    return sSkinVersion;
}

void skins::core::SkinManager::SetSkinVersion(int inVersion)
{
    sSkinVersion = inVersion;
}

bool skins::IsRunningV7OrBeyond()
{
    return sSkinVersion >= kVersion7;
}

penwork::ColorRGBA skins::utilities::GetFieldBorderColor()
{
    return ToColor(detail::Grey::Selection);
}

penwork::ColorRGBA skins::utilities::GetTabBackgroundColor()
{
    return ToColor(detail::Grey::Well);
}

const ui::Theme& ui::Theme::Get()
{
    static constexpr Theme kTheme;
    return kTheme;
}

penwork::ColorRGBA ui::Theme::GetColor(ThemeColor inColor) const
{
    // Every theme colour other than the field border gets the window's grey.
    return ToColor(inColor == ThemeColor::FieldBorder ? detail::Grey::Border : detail::Grey::Window);
}

} // namespace velaui
