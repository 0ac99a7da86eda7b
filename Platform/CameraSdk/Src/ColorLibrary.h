#pragma once

#include "Fields.h"
#include "Lattice.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

/// Everything that is asked of OpenColorIO. Any thread may ask, and calls run at once: none waits for another. Once
/// the process is exiting, nothing is answered.
namespace R3DSDK {

/// False for a .cube text that declares a table larger than the reader takes, or a size that is no whole number. Only
/// the lines before its first entry are looked at.
bool FitsTheCubeReader(std::string_view inText);

/// Reads the file afresh; `inText` is what it held when it was checked by FitsTheCubeReader. Nothing when it is no
/// LUT. A text whose entries are not the rows of three numbers that its sizes declare is refused without the library,
/// whose .cube reader would refuse it too and then let every other reader try the file. Fault site "sdk.read-lut",
/// as the reading begins.
std::optional<Lattice> ReadLattice(const std::filesystem::path& inAbsolutePath, std::string_view inText);

/// Applies the slope, offset and power of the settings' CDL to the colours, and answers its saturation, which is to
/// follow them.
std::optional<Matrix> ApplyCdl(const Settings& inSettings, std::span<Color> ioColors);

} // namespace R3DSDK
