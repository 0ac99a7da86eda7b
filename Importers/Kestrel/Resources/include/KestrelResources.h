#pragma once

#include "velacore/ModuleResources.h"

namespace Kestrel::Dialog {

/// The plug-in's own resources: the layouts ("loom"), the control archives ("xml") and the picker icons ("png").
velacore::utility::ModuleHandle GetThisModuleHandle();

} // namespace Kestrel::Dialog
