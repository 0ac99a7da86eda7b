/*
 * Splits paths at separators, and lists or probes folders. A Directory holds its path in UTF-16
 * with a trailing separator, so file names can be appended directly, and converts it to UTF-8 for
 * system calls.
 */
#include "Kiln/Paths.h"

#include "velacore/FileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace Kiln {

using namespace velacore;

UTF16String PathUtils::GetFullDirectoryPart(UTF16View inPath)
{
    // Without a separator, npos + 1 wraps to 0 and the result is empty.
    return UTF16String(inPath.substr(0, inPath.rfind(kPathSeparator) + 1));
}

UTF16String PathUtils::GetFullFilePart(UTF16View inPath)
{
    return utility::FileUtils::GetPathFileName(inPath);
}

UTF16String PathUtils::GetFilePart(UTF16View inPath)
{
    const UTF16String name = GetFullFilePart(inPath);
    // "a.tar.gz" gives "a.tar", ".profile" gives an empty text, and a name without a dot stays
    // whole.
    return name.substr(0, name.rfind(u'.'));
}

Directory::Directory(UTF16View inPath) : mPath(utility::FileUtils::AddTrailingSlash(inPath)) {}

std::vector<UTF16String> Directory::GetContainedFilePaths() const
{
    std::vector<UTF16String> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(GetNativePath(), error))
        if (entry.is_regular_file(error))
            paths.push_back(mPath + UTF8ToUTF16(entry.path().filename().native()));
    std::ranges::sort(paths);
    return paths;
}

bool Directory::IsDirectoryWriteable() const
{
    return access(GetNativePath().c_str(), W_OK | X_OK) == 0;
}

std::string Directory::GetNativePath() const
{
    // mPath itself stays empty, so that listed files come back as bare names.
    return mPath.empty() ? "." : UTF16ToUTF8(mPath);
}

UTF16String DirectoryRegistry::FindDirectory(std::string_view inKey)
{
    return inKey == "corviddocuments" ? filesupport::commondirs::VELASharedDocumentsDir() : UTF16String();
}

} // namespace Kiln
