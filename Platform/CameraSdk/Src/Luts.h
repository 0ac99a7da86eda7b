#pragma once

#include "Lattice.h"
#include "VireoSDK/Settings.h"

#include <filesystem>
#include <memory>

namespace VireoSDK {

/// A LUT file as it was when it was loaded. It never changes. Versions are kept by their last use within a budget,
/// and one that something holds (a baked grade, a decode, a save) as long as it does.
struct Lut
{
    std::filesystem::path mPath; ///< Absolute.
    std::string mName;
    Lattice mLattice;
};

/// The numbers by which the versions of LUT files are kept.
struct LutVersionPolicy
{
    /// What the versions kept may cost together: some sixty lattices of the size that a 1D table becomes, more than
    /// a session's cached frames and saves name, and a small share of an editing machine's memory.
    static constexpr std::size_t kBudgetBytes = std::size_t{256} << 20;
    /// What a version costs besides its lattice and its names, as a guess that errs high: its entries in the maps and
    /// in the order of use. Without it, thousands of saves of a tiny LUT would cost far more than the budget says.
    static constexpr std::size_t kBookkeepingBytes = 256;
};

/// Null for anything but a handle that this process has given out, and for one whose LUT it has let go. A LUT found
/// counts as used now.
std::shared_ptr<const Lut> FindLut(SdkLutHandle inHandle);

/// True for a handle that this process gave out and whose LUT it has since freed. What is asked with it is to fail,
/// not to be done without the LUT.
bool IsExpiredLutHandle(SdkLutHandle inHandle);

/// What the versions kept cost now, as the budget counts it. More than the budget only while the versions that are
/// held cost more.
std::size_t CountLutBytesKept();

/// True for a name that ends in ".cube", in any letter case.
bool IsLutFileName(const std::filesystem::path& inPath);

/// As LoadLutFile, for a path that a file in the given (absolute) folder holds. A bare name stays the LUT's name.
SdkLutHandle LoadLutNamedIn(const std::filesystem::path& inFolder, const std::string& inPath);

} // namespace VireoSDK
