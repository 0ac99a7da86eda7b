#pragma once

#include "velacore/Strings.h"

#include <vector>

namespace Kiln {

namespace PathUtils {

/// The path up to and with its last separator; empty for a bare name.
velacore::UTF16String GetFullDirectoryPart(velacore::UTF16View inPath);
/// The file name with its extension.
velacore::UTF16String GetFullFilePart(velacore::UTF16View inPath);
/// The file name without its extension.
velacore::UTF16String GetFilePart(velacore::UTF16View inPath);

} // namespace PathUtils

class Directory
{
public:
    /// An empty path is the working directory.
    explicit Directory(velacore::UTF16View inPath);

    /// The files directly inside, sorted, each behind the folder's path as it was given. Empty when it is unreadable.
    std::vector<velacore::UTF16String> GetContainedFilePaths() const;
    bool IsDirectoryWriteable() const;

private:
    std::string GetNativePath() const;

    velacore::UTF16String mPath;
};

namespace DirectoryRegistry {

/// The folder registered under the key, or an empty text. There is one: "corviddocuments".
velacore::UTF16String FindDirectory(std::string_view inKey);

} // namespace DirectoryRegistry
} // namespace Kiln
