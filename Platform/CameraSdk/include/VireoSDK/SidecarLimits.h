#pragma once

// What the SDK takes of a clip's sidecar, which is outside input. A sidecar beyond any of these limits says nothing:
// the SDK reads no settings from it and writes nothing over it. The counts are set from what they cost (see
// docs/sidecar.md).

#include <cstddef>

namespace VireoSDK::sidecar {

inline constexpr std::size_t kMostBytes = 4 << 20;
inline constexpr std::size_t kMostEntityExpansions = 32;
/// However its entities are used, a document grows by at most its own size.
inline constexpr std::size_t kLongestEntity = kMostBytes / kMostEntityExpansions;
/// Saving recurses.
inline constexpr int kDeepestNesting = 256;
/// Of the text of element declarations, in characters as the parser decodes them, whatever the encoding: it builds a
/// declaration's model whole before it reports it.
inline constexpr std::size_t kMostElementDeclarationCharacters = 64 << 10;

/// On one element: the time for attributes grows with the square of their number there.
inline constexpr std::size_t kMostAttributes = 1024;
/// Elements, attributes, comments, processing instructions and CDATA sections together; text lies between them.
inline constexpr std::size_t kMostNodes = 96 << 10;
/// Of elements and attributes, which are pooled: the time to find one grows with the number of them.
inline constexpr std::size_t kMostNames = 4096;
/// Saving takes time that grows with the square of the comments in a row.
inline constexpr std::size_t kMostComments = 4096;
/// Of entities, elements and notations, whose time grows faster than their number.
inline constexpr std::size_t kMostDeclarations = 4096;

} // namespace VireoSDK::sidecar
