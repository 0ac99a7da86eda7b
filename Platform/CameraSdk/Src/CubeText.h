#pragma once

#include "Matrix.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// The text of a .cube file: its head checked before the rest is read, and the whole parsed into its tables. Pure
/// functions of the text; any thread.
namespace VireoSDK {

/// The inputs that a table's first and last entries stand for, channel by channel.
struct CubeDomain
{
    bool IsUnit() const { return mMin == Color{0, 0, 0} && mMax == Color{1, 1, 1}; }

    Color mMin = {0, 0, 0};
    Color mMax = {1, 1, 1};
};

/// One table: its rows of red, green and blue as the file lists them, red running fastest in a 3D one.
struct CubeTable
{
    int mSize = 0; ///< Entries along an edge; 0 for a table that the file does not have.
    CubeDomain mDomain;
    std::vector<Color> mRows;
};

/// A file holds a 1D table, a 3D table, or both, to be applied in that order.
struct CubeTables
{
    CubeTable m1D;
    CubeTable m3D;
};

/// The largest tables that the reader takes, written out with room to spare, are no longer than this.
extern const std::uint64_t kMostCubeBytes;
/// The keywords and comments before the first row, and that row, lie within this many bytes of the text's start.
extern const std::size_t kCubeHeadBytes;

/// False for a file of `inFileSize` bytes whose first kCubeHeadBytes bytes (all of them, when it is shorter),
/// `inHead`, already show that ParseCube takes no text that begins so. True says nothing of the rest.
bool MayHoldACube(std::string_view inHead, std::uint64_t inFileSize);

/// Nothing for a text that is not one or two whole tables of finite numbers, each over a domain whose bounds are
/// finite and whose minimum is below its maximum in every channel, or whose first row ends beyond kCubeHeadBytes.
/// A byte-order mark may stand in front; comments and blank lines may stand anywhere.
std::optional<CubeTables> ParseCube(std::string_view inText);

} // namespace VireoSDK
