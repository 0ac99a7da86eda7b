#pragma once

#include "Fields.h"
#include "Matrix.h"

#include <optional>
#include <span>

/// Everything that is asked of OpenColorIO. Any thread may ask. Calls run at once, but for the short step of each that
/// the library does not let two threads take together. Once the process is exiting, nothing is answered. Fault site
/// "sdk.color-library", as each call begins.
namespace VireoSDK {

/// Applies the slope, offset and power of the settings' CDL to the colours, and answers its saturation, which is to
/// follow them.
std::optional<Matrix> ApplyCdl(const Settings& inSettings, std::span<Color> ioColors);

} // namespace VireoSDK
