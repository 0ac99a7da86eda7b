#pragma once

#include "ClipFormat.h"
#include "VireoSDK/Clip.h"

#include "Kiln/File.h"

#include <filesystem>

namespace VireoSDK {

/// A clip on disk. Until Open has succeeded its header is all zeros and it has no items.
class ClipFile
{
public:
    Status Open(const char* inPath);

    /// Absolute, so that a change of the working folder does not move the sidecar.
    const std::filesystem::path& GetPath() const { return mPath; }
    const ClipHeader& GetHeader() const { return mHeader; }
    const Metadata& GetMetadata() const { return mMetadata; }

    /// False once the file has been deleted or cut short.
    bool IsWhole() const;
    /// Several threads may read at once.
    bool Read(std::uint64_t inPosition, void* outBytes, std::size_t inSize) const;

private:
    Kiln::File mFile;
    std::filesystem::path mPath;
    ClipHeader mHeader;
    Metadata mMetadata;
};

/// One track of one frame.
struct Exposure
{
    int GetWidth() const { return static_cast<int>(mFile.GetHeader().mWidth); }
    int GetHeight() const { return static_cast<int>(mFile.GetHeader().mHeight); }

    /// kStatusOK when the clip has it and it can still be read.
    Status Check() const;
    /// Whole rows of SensorSample, counted from the top.
    bool ReadRows(int inFirst, int inCount, void* outSamples) const;

    const ClipFile& mFile;
    std::uint64_t mTrack;
    std::uint64_t mFrame;
};

} // namespace VireoSDK
