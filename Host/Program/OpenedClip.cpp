#include "OpenedClip.h"

#include "Files.h"
#include "Reporting.h"
#include "velacore/FileUtils.h"

using namespace velacore;

namespace Host {
namespace {

/// Far above a record of any version. A larger file was named by mistake, and must not be replaced by a record.
constexpr std::size_t kMaxOptionsBytes = 1 << 16;

/// The importer answers the same for every clip that it cannot open; the file system can often say more.
std::string ResolveReadablePath(const std::string& inPath)
{
    std::string path = ResolvePath(inPath);
    if (const Result result = Kiln::File().Open(UTF8ToUTF16(path)); ResultFailed(result))
        throw FileError(inPath, Kiln::DescribeFileResult(result));
    return path;
}

std::string ReadStoredOptions(const std::optional<std::string>& inPath, OptionsUse inUse)
{
    if (!inPath)
        return {};
    const UTF16String path = UTF8ToUTF16(ResolvePath(*inPath));
    if (inUse == OptionsUse::Write && !utility::FileUtils::FileOrDirExists(path))
        return {};

    std::string bytes;
    const Result result = Kiln::File::ReadWhole(path, kMaxOptionsBytes, bytes);
    if (result == kResultRefused)
        throw FileError(*inPath, "too large to be a settings record");
    if (ResultFailed(result))
        throw FileError(*inPath, Kiln::DescribeFileResult(result));
    return bytes;
}

} // namespace

OpenedClip::OpenedClip(const Arguments& inArguments, OptionsUse inUse)
    : mClip{mModule, ResolveReadablePath(inArguments.mClip), ReadStoredOptions(inArguments.mOptionsFile, inUse)}
{
}

} // namespace Host
