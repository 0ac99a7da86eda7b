#pragma once

#include "Fields.h"
#include "Lattice.h"

#include <optional>
#include <span>
#include <string_view>

/// Everything that is asked of OpenColorIO. Any thread may ask. Calls run at once, but for the short step of each that
/// the library does not let two threads take together. Once the process is exiting, nothing is answered.
namespace VireoSDK {

/// Nothing when the text of a .cube file is no LUT. The text is parsed here, and the library is handed its tables,
/// so that neither its file reader nor its caches of files are used. Fault site "sdk.read-lut", as the reading begins.
std::optional<Lattice> ReadLattice(std::string_view inText);

/// Applies the slope, offset and power of the settings' CDL to the colours, and answers its saturation, which is to
/// follow them.
std::optional<Matrix> ApplyCdl(const Settings& inSettings, std::span<Color> ioColors);

} // namespace VireoSDK
