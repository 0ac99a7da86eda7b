#pragma once

#include "velacore/Strings.h"

#include <cstdint>
#include <optional>

namespace velacore {

inline constexpr char16_t kPathSeparator = u'/';

namespace utility::FileUtils {

bool FileOrDirExists(UTF16View inPath);
bool DirectoryExists(UTF16View inPath);
/// Makes the folder and its parents; true when it is there afterwards.
bool EnsureDirectoryExists(UTF16View inPath);

/// What follows the last separator.
UTF16String GetPathFileName(UTF16View inPath);
/// The file name from its last dot on, in UTF-8; empty when it has none.
std::string GetPathExtension(UTF16View inPath);
/// Whether that is this extension, dot included, in any letter case.
bool HasExtensionIgnoringCase(UTF16View inPath, std::string_view inExtension);
/// An empty path stays empty.
UTF16String AddTrailingSlash(UTF16View inPath);
UTF16String StripTrailingSlash(UTF16View inPath);

/// What tells one state of a file from another: nothing there, or its identity, size and times of change.
struct FileStamp
{
    bool operator==(const FileStamp&) const = default;

    bool mExists = false;
    std::uint64_t mDevice = 0;
    std::uint64_t mNode = 0;
    std::int64_t mSize = 0;
    std::int64_t mModifiedNanoseconds = 0;
    std::int64_t mChangedNanoseconds = 0;
};

/// Nothing when the file's state cannot be read. A file that has only just changed may change again within the same
/// stamp: see IsSettled.
std::optional<FileStamp> GetFileStamp(UTF16View inPath);
/// Whether the file changed long enough before now that any later change gives a new stamp.
bool IsSettled(const FileStamp& inStamp);
/// Nothing for a file that changed so lately that it could change again without a new stamp.
std::optional<FileStamp> GetSettledFileStamp(UTF16View inPath);

/// The path itself when nothing is there, else the first free one of "path_1", "path_2" and so on.
UTF16String UniqueFileName(UTF16View inPath);
/// True for a name that is not empty and has no control character and none of \ / : * ? " < > |
bool IsValidFileName(UTF16View inName);

} // namespace utility::FileUtils

namespace filesupport::commondirs {

/// The folder of the platform's libraries.
UTF16String ApplicationModules();
/// $XDG_DATA_HOME/kestrel, by default ~/.local/share/kestrel; made when it is missing.
UTF16String VELASharedDocumentsDir();

} // namespace filesupport::commondirs
} // namespace velacore
