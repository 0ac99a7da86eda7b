#include "velacore/FileUtils.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include <algorithm>
#include <filesystem>

namespace velacore {
namespace utility::FileUtils {

bool FileOrDirExists(UTF16View inPath)
{
    std::error_code error;
    return std::filesystem::exists(UTF16ToUTF8(inPath), error);
}

namespace {

std::int64_t GetNanoseconds(const timespec& inTime)
{
    return std::int64_t{inTime.tv_sec} * 1'000'000'000 + inTime.tv_nsec;
}

} // namespace

std::optional<FileStamp> GetFileStamp(UTF16View inPath)
{
    struct stat status = {};
    if (stat(UTF16ToUTF8(inPath).c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional(FileStamp()) : std::nullopt;
    return FileStamp{.mExists = true,
                     .mDevice = status.st_dev,
                     .mNode = status.st_ino,
                     .mSize = status.st_size,
                     .mModifiedNanoseconds = GetNanoseconds(status.st_mtim),
                     .mChangedNanoseconds = GetNanoseconds(status.st_ctim)};
}

bool IsSettled(const FileStamp& inStamp)
{
    // A file system keeps times to a tick of its clock, and some to a second or two.
    constexpr std::int64_t kSettlingNanoseconds = 3'000'000'000;
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return inStamp.mChangedNanoseconds <= GetNanoseconds(now) - kSettlingNanoseconds;
}

std::optional<FileStamp> GetSettledFileStamp(UTF16View inPath)
{
    const std::optional<FileStamp> stamp = GetFileStamp(inPath);
    return stamp && IsSettled(*stamp) ? stamp : std::nullopt;
}

bool DirectoryExists(UTF16View inPath)
{
    std::error_code error;
    return std::filesystem::is_directory(UTF16ToUTF8(inPath), error);
}

bool EnsureDirectoryExists(UTF16View inPath)
{
    std::error_code error;
    std::filesystem::create_directories(UTF16ToUTF8(inPath), error);
    return DirectoryExists(inPath);
}

UTF16String GetPathFileName(UTF16View inPath)
{
    return UTF16String(inPath.substr(inPath.rfind(kPathSeparator) + 1));
}

std::string GetPathExtension(UTF16View inPath)
{
    const std::string name = UTF16ToUTF8(GetPathFileName(inPath));
    return name.substr(std::min(name.rfind('.'), name.size()));
}

bool HasExtensionIgnoringCase(UTF16View inPath, std::string_view inExtension)
{
    return EqualsIgnoringASCIICase(UTF8ToUTF16(GetPathExtension(inPath)), UTF8ToUTF16(inExtension));
}

UTF16String AddTrailingSlash(UTF16View inPath)
{
    UTF16String path(inPath);
    if (!path.empty() && !path.ends_with(kPathSeparator))
        path += kPathSeparator;
    return path;
}

UTF16String StripTrailingSlash(UTF16View inPath)
{
    return UTF16String(inPath.substr(0, inPath.find_last_not_of(kPathSeparator) + 1));
}

UTF16String UniqueFileName(UTF16View inPath)
{
    UTF16String candidate(inPath);
    for (int number = 1; FileOrDirExists(candidate); ++number)
        candidate = UTF16String(inPath) + u'_' + Std8ToUTF16String(std::to_string(number));
    return candidate;
}

bool IsValidFileName(UTF16View inName)
{
    return !inName.empty() && inName.find_first_of(u"\\/:*?\"<>|") == UTF16View::npos &&
           std::ranges::none_of(inName, [](char16_t inUnit) { return inUnit < u' '; });
}

} // namespace utility::FileUtils

namespace filesupport::commondirs {

UTF16String ApplicationModules()
{
    static const char kAddressInThisLibrary = 0;
    Dl_info library{};
    if (dladdr(&kAddressInThisLibrary, &library) == 0)
        return {};
    return UTF8ToUTF16(std::filesystem::path(library.dli_fname).parent_path().native());
}

UTF16String VELASharedDocumentsDir()
{
    const auto variable = [](const char* inName) {
        const char* value = std::getenv(inName);
        return std::filesystem::path(value ? value : "");
    };

    std::filesystem::path data = variable("XDG_DATA_HOME");
    if (data.empty())
        data = variable("HOME") / ".local/share";

    UTF16String folder = UTF8ToUTF16((data / "kestrel").native());
    utility::FileUtils::EnsureDirectoryExists(folder);
    return folder;
}

} // namespace filesupport::commondirs
} // namespace velacore
