#pragma once

#include "velaui/Node.h"

namespace velaworkspace::workspace::WorkspaceUtils {

/// The root node of the outermost open window; empty when the process has none. Throws as UI_NodeManager::Get does.
velaui::ui::UI_NodePtr FindMainTopLevelWindow();

} // namespace velaworkspace::workspace::WorkspaceUtils
