#pragma once

// The paths that a sidecar may name, as the system takes them. The rest of what a reader takes of a sidecar is the
// SDK's: VireoSDK/SidecarLimits.h.

#include <climits>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace velacore::sidecar {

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
