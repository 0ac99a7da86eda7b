#pragma once

#include "Lattice.h"
#include "R3DSDK/Settings.h"

#include <filesystem>

namespace R3DSDK {

/// A LUT file as it was when it was loaded. It never changes and lives as long as the process.
struct Lut
{
    std::filesystem::path mPath; ///< Absolute.
    std::string mName;
    Lattice mLattice;
};

/// Null for anything but a handle that this process has given out.
const Lut* FindLut(SdkLutHandle inHandle);

/// True for a name that ends in ".cube", in any letter case.
bool IsLutFileName(const std::filesystem::path& inPath);

/// As LoadLutFile, for a path that a file in the given (absolute) folder holds. A bare name stays the LUT's name.
SdkLutHandle LoadLutNamedIn(const std::filesystem::path& inFolder, const std::string& inPath);

} // namespace R3DSDK
