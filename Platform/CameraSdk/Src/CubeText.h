#pragma once

#include "Matrix.h"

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

/// False for a file of `inFileSize` bytes whose first bytes, `inHead`, show that it can hold no table the reader
/// takes: a first line longer than any header line, no entry within the head, a table too large, or more bytes than
/// the tables it declares can take as text. A whole file with no entry is left to ParseCube.
bool MayHoldACube(std::string_view inHead, std::uint64_t inFileSize);

/// Nothing for a text that is not one or two whole tables of finite numbers, each over a domain whose bounds are
/// finite and whose minimum is below its maximum in every channel.
std::optional<CubeTables> ParseCube(std::string_view inText);

} // namespace VireoSDK
