#pragma once

#include "Lattice.h"
#include "VireoSDK/Settings.h"

#include <filesystem>
#include <memory>

namespace VireoSDK {

/// A LUT file as it was when it was loaded. It never changes. The latest versions of each file are kept, and an
/// earlier one as long as something holds it.
struct Lut
{
    std::filesystem::path mPath; ///< Absolute.
    std::string mName;
    Lattice mLattice;
};

/// Null for anything but a handle that this process has given out, and for one whose LUT it has let go.
std::shared_ptr<const Lut> FindLut(SdkLutHandle inHandle);

/// True for a handle that this process gave out and whose LUT it has since let go. What is asked with it is to fail,
/// not to be done without the LUT.
bool IsLetGo(SdkLutHandle inHandle);

/// True for a name that ends in ".cube", in any letter case.
bool IsLutFileName(const std::filesystem::path& inPath);

/// As LoadLutFile, for a path that a file in the given (absolute) folder holds. A bare name stays the LUT's name.
SdkLutHandle LoadLutNamedIn(const std::filesystem::path& inFolder, const std::string& inPath);

} // namespace VireoSDK
