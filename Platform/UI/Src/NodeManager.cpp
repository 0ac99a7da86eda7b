/*
 * Reports the main screen's scale, the monitors' rectangles in pixels and the supplier for
 * drawing. A size set as an override takes the place of all real screens, but only for monitor
 * infos made after it.
 */
#include "velaui/NodeManager.h"

#include "Application.h"
#include "Surface.h"

#include "velaui/MonitorInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace velaui {
namespace {

std::optional<QSize> sScreenSizeOverride;

qreal GetMainScale()
{
    // There may be no screen at all; lengths then count as pixels one to one.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

/// The toolkit scales a screen's size, but not its origin.
RectT<int> ToPixels(const QRect& inGeometry, qreal inScale)
{
    // At a scale of 2, a screen of 1280 by 800 units becomes 2560 by 1600 pixels.
    const QSize size = inGeometry.size() * inScale;
    return {inGeometry.left(), inGeometry.top(), size.width(), size.height()};
}

} // namespace

void detail::OverrideScreenSize(std::optional<QSize> inSize)
{
    sScreenSizeOverride = inSize;
}

ui::UI_NodeManager& ui::UI_NodeManager::Get()
{
    // Checked on each call, not just on the one that makes the manager.
    detail::RequireApplication();
    static UI_NodeManager sManager;
    return sManager;
}

penwork::SupplierInterface* ui::UI_NodeManager::GetDefaultDrawSupplier() const
{
    return &detail::GetSupplier();
}

ui::UITransform ui::UI_NodeManager::GetUITransform() const
{
    detail::RequireApplication();
    const auto scale = static_cast<float>(GetMainScale());
    return {{0, 0}, {scale, scale}};
}

// The rectangles are a snapshot: screens that change later need a new object.
utility::OS_MonitorInfo::OS_MonitorInfo()
{
    detail::RequireApplication();
    if (sScreenSizeOverride)
    {
        mRects.push_back(ToPixels({QPoint(), *sScreenSizeOverride}, GetMainScale()));
        return;
    }
    for (const QScreen* screen : QGuiApplication::screens())
        mRects.push_back(ToPixels(screen->geometry(), screen->devicePixelRatio()));
}

bool utility::OS_MonitorInfo::GetMonitorRect(std::size_t inIndex, RectT<int>& outRect) const
{
    // Past the last monitor, the caller's rectangle stays as it was.
    if (inIndex >= mRects.size())
        return false;
    outRect = mRects[inIndex];
    return true;
}

} // namespace velaui
