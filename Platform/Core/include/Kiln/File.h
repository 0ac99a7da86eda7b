#pragma once

#include "velacore/Result.h"
#include "velacore/Strings.h"

#include <cstdint>

namespace Kiln {

/// A regular file that is either being read or being written. An object serves one file.
///
/// Writing is all or nothing: the bytes go to a temporary file beside the target, and only a Close after
/// writes that all succeeded renames it into place. Whatever else happens, a file that was there stays whole.
class File
{
public:
    /// Gets the fraction that is done; false cancels.
    using ProgressCallback = bool (*)(float inFraction, void* inContext);

    File() = default;
    File(const File&) = delete;
    ~File();

    velacore::Result Open(velacore::UTF16View inPath);
    std::uint64_t SizeOnDisk() const;
    /// Reads the next `inSize` bytes; fewer is a failure.
    velacore::Result Read(void* outBytes, std::size_t inSize);
    /// The same at a position, which several threads may do at once.
    velacore::Result ReadAt(std::uint64_t inPosition, void* outBytes, std::size_t inSize) const;

    /// A link is written through and stays, also when its target is not there yet; the target's folder must be.
    velacore::Result Create(velacore::UTF16View inPath);
    /// Fault site "file.write".
    velacore::Result Write(const void* inBytes, std::size_t inSize);
    /// Puts a created file in place. Answers the first failure since Create, so checking this alone is enough.
    velacore::Result Close();

    /// Reads a file of at most `inLimit` bytes; a larger one answers kResultRefused. A failure leaves `outBytes` empty.
    static velacore::Result ReadWhole(velacore::UTF16View inPath, std::size_t inLimit, std::string& outBytes);
    /// Create, Write and Close.
    static velacore::Result WriteWhole(velacore::UTF16View inPath, std::string_view inBytes);

    /// Copying a file onto itself succeeds and does nothing. A cancelled copy answers kResultAbandoned.
    static velacore::Result CopyWithProgress(velacore::UTF16View inSource, velacore::UTF16View inTarget,
                                             ProgressCallback inProgress, void* inContext);

private:
    velacore::Result Fail(int inErrorNumber);

    int mDescriptor = -1;
    std::uint64_t mPosition = 0;
    velacore::Result mFirstFailure = velacore::kResultOK;
    std::string mTarget;
    std::string mTemporary;
};

/// A few words for the user on a result of File.
const char* DescribeFileResult(velacore::Result inResult);

} // namespace Kiln
