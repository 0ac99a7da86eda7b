#pragma once

#include "Lattice.h"

#include <optional>
#include <string_view>

/// The lattice of a .cube file's text, made with our own arithmetic alone, so that reading a large file takes no lock
/// that another thread may wait on. Any thread.
namespace VireoSDK {

/// Nothing when the text is no LUT. One 3D table over the unit cube keeps its nodes; any other file is sampled at 65
/// to an edge, the colours that its tables make clamped to 0 to 1. Fault site "sdk.read-lut", as the reading begins.
std::optional<Lattice> ReadLattice(std::string_view inText);

} // namespace VireoSDK
