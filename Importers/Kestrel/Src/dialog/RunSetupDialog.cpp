/*
 * Picks a layout from the monitor's size and the white balance flag, builds the dialog and feeds
 * it the layout's script. The two getters supply a draw supplier and a main window that a caller
 * can pass in.
 */
#include "RunSetupDialog.h"

#include "KestrelSetupDialog.h"
#include "velaui/MonitorInfo.h"
#include "velaui/NodeManager.h"
#include "velaworkspace/WorkspaceUtils.h"

#include <cmath>

namespace Kestrel::Dialog {
namespace {

/// In the units of the user interface; the large layout needs more than this.
constexpr float kNormalLayoutMonitorWidth = 1300;
constexpr float kNormalLayoutMonitorHeight = 1000;

bool HasRoomForLargeLayout()
{
    // The first monitor whose rectangle can be read decides; later ones are not consulted. At
    // scale 1.5 a 2560x1440 monitor measures about 1707x960 units, so it fails on height, while at
    // scale 1 it passes. The absolute value allows for a negative scale.
    const velaui::utility::OS_MonitorInfo monitors;
    const PointT<float> scale = velaui::ui::UI_NodeManager::Get().GetUITransform().mScale;
    if (scale.mX == 0 || scale.mY == 0)
        velacore::config::ThrowError("$$$/velacore/geom/matrix/Error/NonInvertableMatrix=Matrix cannot be inverted.");

    // The transform's translation moves both corners alike, so only its scale counts.
    for (std::size_t index = 0; index < monitors.GetMonitorCount(); ++index)
        if (RectT<int> rect; monitors.GetMonitorRect(index, rect))
            return std::abs(static_cast<float>(rect.mWidth) / scale.mX) > kNormalLayoutMonitorWidth &&
                   std::abs(static_cast<float>(rect.mHeight) / scale.mY) > kNormalLayoutMonitorHeight;
    return false;
}

} // namespace

void RunSetupDialog(const DataExchangeRef& inExchange, velaui::penwork::SupplierInterface* inSupplier,
                    velaui::ui::UI_Node* inParent, bool inWhiteBalance)
{
    const bool large = HasRoomForLargeLayout();
    // White balance has one layout for every monitor size, though the dialog is still told whether
    // there is room for the large one.
    const char* layoutName = inWhiteBalance ? "KestrelSetupWhiteBalance" : large ? "KestrelSetupLarge" : "KestrelSetup";

    const auto dialog =
        std::make_shared<KestrelSetupDialog>("KestrelSetup", inSupplier, inParent, inExchange, large, inWhiteBalance);
    // Without a script for the layout, nothing is parsed and the function simply returns.
    if (std::stringstream script; dialog->GetScriptStream(layoutName, script))
        dialog->ParseLoomScript(script);
}

velaui::penwork::SupplierInterface* GetDefaultDrawSupplier()
{
    return velaui::ui::UI_NodeManager::Get().GetDefaultDrawSupplier();
}

velaui::ui::UI_NodePtr GetMainWorkspace()
{
    return velaworkspace::workspace::WorkspaceUtils::FindMainTopLevelWindow();
}

} // namespace Kestrel::Dialog
