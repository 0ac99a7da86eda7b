#include "OpenedClip.h"

#include "Files.h"
#include "Reporting.h"
#include "velacore/FileUtils.h"

using namespace velacore;

namespace Host {
namespace {

/// Far above a record of any version. A larger file was named by mistake, and must not be replaced by a record.
constexpr std::uint64_t kMaxOptionsBytes = 1 << 16;

/// The importer answers the same for every clip that it cannot open; the file system can often say more.
std::string ResolveReadablePath(const std::string& inPath)
{
    Kiln::File file;
    OpenFile(inPath, file);
    return ResolvePath(inPath);
}

std::string ReadStoredOptions(const std::optional<std::string>& inPath, OptionsUse inUse)
{
    if (!inPath)
        return {};
    if (inUse == OptionsUse::Write && !utility::FileUtils::FileOrDirExists(UTF8ToUTF16(ResolvePath(*inPath))))
        return {};

    Kiln::File file;
    OpenFile(*inPath, file);
    const std::uint64_t size = file.SizeOnDisk();
    if (size > kMaxOptionsBytes)
        throw FileError(*inPath, "too large to be a settings record");

    std::string bytes(size, '\0');
    if (const Result result = file.Read(bytes.data(), bytes.size()); ResultFailed(result))
        throw FileError(*inPath, Kiln::DescribeFileResult(result));
    return bytes;
}

} // namespace

OpenedClip::OpenedClip(const Arguments& inArguments, OptionsUse inUse)
    : mClip{mModule, ResolveReadablePath(inArguments.mClip), ReadStoredOptions(inArguments.mOptionsFile, inUse)}
{
}

} // namespace Host
