#include "Kiln/File.h"

#include "velacore/FaultInjection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <utility>
#include <vector>

namespace Kiln {

using namespace velacore;

namespace {

constexpr std::size_t kCopyChunkBytes = 1 << 20;

Result ResultFromErrorNumber(int inErrorNumber)
{
    switch (inErrorNumber)
    {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kResultDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return kResultAccessDenied;
    case ENOENT:
    case ENOTDIR:
        return kResultNotFound;
    case EIO:
        return kResultIOError;
    default:
        return kResultFailed;
    }
}

/// Hidden, and unlike the target's name, so that no listing of a clip's files or of presets takes it for one.
std::string NameTemporaryBeside(const std::filesystem::path& inTarget)
{
    static std::atomic<unsigned> sCount{0};
    return inTarget.parent_path() / (".kiln-" + std::to_string(getpid()) + '-' + std::to_string(++sCount));
}

bool IsLink(const std::filesystem::path& inPath, std::error_code& outError)
{
    const std::filesystem::file_status status = std::filesystem::symlink_status(inPath, outError);
    if (status.type() == std::filesystem::file_type::not_found)
        outError.clear();
    return std::filesystem::is_symlink(status);
}

/// The file that a write to the path changes. A link is followed even to a target that is not there yet, which a
/// rename would otherwise put a plain file in the place of.
std::filesystem::path ResolveWriteTarget(const std::filesystem::path& inPath, std::error_code& outError)
{
    namespace fs = std::filesystem;
    constexpr int kMostLinks = 40; // As many as the kernel follows.

    fs::path path = fs::absolute(inPath, outError);
    for (int links = 0; !outError && IsLink(path, outError); ++links)
    {
        if (links == kMostLinks)
        {
            outError = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            break;
        }
        const fs::path target = fs::read_symlink(path, outError);
        if (!outError)
            path = fs::weakly_canonical(path.parent_path(), outError) / target;
    }
    return outError ? path : fs::weakly_canonical(path, outError);
}

} // namespace

File::~File()
{
    if (mDescriptor >= 0)
        close(mDescriptor);
    if (!mTemporary.empty())
        unlink(mTemporary.c_str());
}

Result File::Fail(int inErrorNumber)
{
    if (mFirstFailure != kResultOK)
        return mFirstFailure;

    mFirstFailure = ResultFromErrorNumber(inErrorNumber);
    return mFirstFailure;
}

Result File::Open(UTF16View inPath)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    mDescriptor = open(UTF16ToUTF8(inPath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status = {};
    if (mDescriptor < 0 || fstat(mDescriptor, &status) != 0)
        return Fail(errno);
    return S_ISREG(status.st_mode) ? kResultOK : Fail(EINVAL);
}

std::uint64_t File::SizeOnDisk() const
{
    struct stat status = {};
    return fstat(mDescriptor, &status) == 0 ? status.st_size : 0;
}

Result File::Read(void* outBytes, std::size_t inSize)
{
    return ReadAt(std::exchange(mPosition, mPosition + inSize), outBytes, inSize);
}

Result File::ReadAt(std::uint64_t inPosition, void* outBytes, std::size_t inSize) const
{
    for (std::size_t done = 0; done < inSize;)
    {
        const ssize_t count = pread(mDescriptor, static_cast<char*>(outBytes) + done, inSize - done,
                                    static_cast<off_t>(inPosition + done));
        if (count > 0)
            done += count;
        else if (count == 0 || errno != EINTR)
            return count == 0 ? kResultIOError : ResultFromErrorNumber(errno);
    }
    return kResultOK;
}

Result File::Create(UTF16View inPath)
{
    std::error_code error;
    mTarget = ResolveWriteTarget(UTF16ToUTF8(inPath), error);
    if (error)
        return Fail(error.value());

    // A rename would replace a device, or a file that its owner has protected, without a word.
    struct stat existing = {};
    const bool replaces = stat(mTarget.c_str(), &existing) == 0;
    if (replaces && !S_ISREG(existing.st_mode))
        return Fail(EINVAL);
    if (replaces && access(mTarget.c_str(), W_OK) != 0)
        return Fail(errno);

    std::string temporary;
    do
    {
        temporary = NameTemporaryBeside(mTarget);
        mDescriptor = open(temporary.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL, DEFFILEMODE);
    } while (mDescriptor < 0 && errno == EEXIST);
    if (mDescriptor < 0)
        return Fail(errno);

    mTemporary = std::move(temporary);
    if (replaces)
        fchmod(mDescriptor, existing.st_mode & ACCESSPERMS);
    return kResultOK;
}

Result File::Write(const void* inBytes, std::size_t inSize)
{
    if (debug::ShouldFail("file.write"))
        return Fail(ENOSPC);

    for (std::size_t done = 0; done < inSize;)
    {
        const ssize_t count = write(mDescriptor, static_cast<const char*>(inBytes) + done, inSize - done);
        if (count >= 0)
            done += count;
        else if (errno != EINTR)
            return Fail(errno);
    }
    return mFirstFailure;
}

Result File::Close()
{
    if (ResultFailed(mFirstFailure) || mTemporary.empty())
        return mFirstFailure;

    // Synced first: after a power cut the name must not lead to a file whose bytes never reached the disk.
    if (fdatasync(mDescriptor) != 0 || close(std::exchange(mDescriptor, -1)) != 0 ||
        rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        return Fail(errno);
    mTemporary.clear();
    return kResultOK;
}

Result File::ReadWhole(UTF16View inPath, std::size_t inLimit, std::string& outBytes)
{
    outBytes.clear();
    File file;
    if (const Result opened = file.Open(inPath); ResultFailed(opened))
        return opened;
    const std::uint64_t size = file.SizeOnDisk();
    if (size > inLimit)
        return kResultRefused;

    std::string bytes(size, '\0');
    const Result result = file.Read(bytes.data(), bytes.size());
    if (!ResultFailed(result))
        outBytes = std::move(bytes);
    return result;
}

Result File::WriteWhole(UTF16View inPath, std::string_view inBytes)
{
    File file;
    file.Create(inPath);
    file.Write(inBytes.data(), inBytes.size());
    return file.Close();
}

Result File::CopyWithProgress(UTF16View inSource, UTF16View inTarget, ProgressCallback inProgress, void* inContext)
{
    std::error_code error;
    if (std::filesystem::equivalent(UTF16ToUTF8(inSource), UTF16ToUTF8(inTarget), error))
        return kResultOK;

    File source;
    File target;
    Result result = source.Open(inSource);
    if (!ResultFailed(result))
        result = target.Create(inTarget);

    const std::uint64_t size = source.SizeOnDisk();
    std::vector<char> chunk(kCopyChunkBytes);
    for (std::uint64_t done = 0; done < size && !ResultFailed(result);)
    {
        const std::size_t count = std::min<std::uint64_t>(chunk.size(), size - done);
        done += count;
        result = source.Read(chunk.data(), count);
        if (!ResultFailed(result))
            result = target.Write(chunk.data(), count);
        if (!ResultFailed(result) && !inProgress(static_cast<float>(done) / static_cast<float>(size), inContext))
            result = kResultAbandoned;
    }
    return ResultFailed(result) ? result : target.Close();
}

const char* DescribeFileResult(Result inResult)
{
    switch (inResult)
    {
    case kResultDiskFull:
        return "the disk is full";
    case kResultAccessDenied:
        return "permission denied";
    case kResultNotFound:
        return "no such file or folder";
    case kResultIOError:
        return "input/output error";
    default:
        return "not usable as a file";
    }
}

} // namespace Kiln
