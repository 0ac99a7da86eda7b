#pragma once

#include "Fields.h"
#include "Lattice.h"

#include <filesystem>
#include <optional>
#include <span>

/// Everything that is asked of OpenColorIO. Any thread may ask; once the process is exiting, nothing is answered.
namespace R3DSDK {

/// Reads the file afresh. Nothing when it is no LUT.
std::optional<Lattice> ReadLattice(const std::filesystem::path& inAbsolutePath);

/// Applies the slope, offset and power of the settings' CDL to the colours, and answers its saturation, which is to
/// follow them.
std::optional<Matrix> ApplyCdl(const Settings& inSettings, std::span<Color> ioColors);

} // namespace R3DSDK
