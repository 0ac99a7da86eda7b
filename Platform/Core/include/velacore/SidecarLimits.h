#pragma once

// What a reader takes of a clip's sidecar, which is outside input. The camera SDK reads it for the settings and the
// plug-in for the LUT that it lists with the clip's files: both refuse by this one table, so that neither names a LUT
// that the other cannot find. A sidecar beyond any of these limits says nothing. The counts are set from what they
// cost: a 4 MiB sidecar that goes as far as it may on all of them at once costs less than a second and 100 MB more
// than a plain one to list the clip's files or to show its information, which read it three times and once.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace velacore::sidecar {

inline constexpr std::size_t kMostBytes = 4 << 20;
inline constexpr std::size_t kMostEntityExpansions = 32;
/// However its entities are used, a document grows by at most its own size.
inline constexpr std::size_t kLongestEntity = kMostBytes / kMostEntityExpansions;
/// Saving recurses.
inline constexpr int kDeepestNesting = 256;
/// Of the text of element declarations, whose model the parser builds whole before it reports it, at about 400 bytes
/// for each byte of the text.
inline constexpr std::size_t kMostElementDeclarationBytes = 64 << 10;

/// On one element: the time for attributes grows with the square of their number there.
inline constexpr std::size_t kMostAttributes = 1024;
/// Elements, attributes, comments, processing instructions and CDATA sections together; text lies between them. Each
/// costs about a microsecond and 250 bytes for each time that the sidecar is read, and more when there are many names:
/// 1 << 17 of them at the other limits would cost a loaded machine a second.
inline constexpr std::size_t kMostNodes = 96 << 10;
/// Of elements and attributes. They are pooled, and the time to find one grows with the number of them: twice as many
/// at the other limits cost half a second more.
inline constexpr std::size_t kMostNames = 4096;
/// Saving takes time that grows with the square of the comments in a row: half a second for 8192 of them.
inline constexpr std::size_t kMostComments = 4096;
/// Of entities, elements and notations, whose time grows faster than their number.
inline constexpr std::size_t kMostDeclarations = 4096;

/// Checked before the parse, since the parser would build the models first. A '>' ends each, as it holds no quotes.
constexpr bool HasBoundedElementDeclarations(std::string_view inBytes)
{
    constexpr std::string_view kElementDeclaration = "<!ELEMENT";
    std::size_t declared = 0;
    for (std::size_t at = inBytes.find(kElementDeclaration); at != inBytes.npos;
         at = inBytes.find(kElementDeclaration, at + 1))
    {
        declared += std::min(inBytes.find('>', at), inBytes.size()) - at;
        if (declared > kMostElementDeclarationBytes)
            return false;
    }
    return true;
}

/// A path that the system would refuse is refused before it is split into its parts, which costs far more than its
/// length: such a LUT is no LUT, as a missing one is. A path of at most PATH_MAX - 1 bytes has at most PATH_MAX / 2
/// parts, so its length bounds them too.
inline constexpr std::size_t kLongestPath = PATH_MAX - 1;

constexpr bool IsWithinPathLimits(std::string_view inPath)
{
    return inPath.size() <= kLongestPath;
}

/// For the path that `inPath` names from the folder: itself when it is absolute, else the two with one separator.
constexpr bool IsWithinPathLimits(std::string_view inFolder, std::string_view inPath)
{
    if (inPath.starts_with('/'))
        return IsWithinPathLimits(inPath);
    const std::size_t separator = inFolder.empty() || inFolder.ends_with('/') ? 0 : 1;
    return inPath.size() <= kLongestPath && inFolder.size() + separator + inPath.size() <= kLongestPath;
}

/// Looks no further for the NUL than the limit.
inline bool IsWithinPathLimits(const char* inPath)
{
    return IsWithinPathLimits({inPath, strnlen(inPath, kLongestPath + 1)});
}

} // namespace velacore::sidecar
