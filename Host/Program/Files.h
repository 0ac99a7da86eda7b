#pragma once

// The user's files. Everything here throws a FileError that names the path as it was given.

#include "Kiln/File.h"

#include <string>

namespace Host {

/// Absolute, with no "." or ".." among its folders: the importer names a copy after the clip's folder.
std::string ResolvePath(const std::string& inPath);

/// A file that appears, whole, with Commit, or not at all.
class OutputFile
{
public:
    explicit OutputFile(std::string inPath);

    void Write(const void* inBytes, std::size_t inSize);
    void Commit();

private:
    void Check(velacore::Result inResult) const;

    std::string mPath;
    Kiln::File mFile;
};

void WriteWholeFile(const std::string& inPath, std::string_view inBytes);

} // namespace Host
