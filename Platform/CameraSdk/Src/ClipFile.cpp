/*
 * Opens a clip file, checks its header and metadata, and reads from it by position. Exposure
 * builds on this to read whole sensor rows of one track of one frame.
 */
#include "ClipFile.h"

namespace VireoSDK {

Status ClipFile::Open(const char* inPath)
{
    std::error_code error;
    mPath = std::filesystem::absolute(inPath, error);
    const velacore::Result opened = mFile.Open(velacore::UTF8ToUTF16(mPath.native()));
    if (velacore::ResultFailed(opened))
        return opened == velacore::kResultNotFound ? kStatusFileNotFound : kStatusReadFailed;

    ClipHeader header;
    // The order matters: the file size can be computed only from a valid header. A file longer
    // than that size is accepted.
    if (!Read(0, &header, sizeof header) || !header.IsValid() || header.GetFileSize() > mFile.SizeOnDisk())
        return kStatusNotAClip;

    // The valid header limits this to 1 MiB.
    std::string bytes(header.mMetadataBytes, '\0');
    if (!Read(sizeof header, bytes.data(), bytes.size()))
        return kStatusReadFailed;
    std::optional<Metadata> metadata = DecodeMetadata(bytes);
    if (!metadata)
        return kStatusNotAClip;

    // Stored only after every check, so a failed Open changes neither.
    mHeader = header;
    mMetadata = std::move(*metadata);
    return kStatusOK;
}

bool ClipFile::IsWhole() const
{
    std::error_code error;
    // An open file can keep its size after its name is gone, so the path is tested too.
    return std::filesystem::exists(mPath, error) && mFile.SizeOnDisk() >= mHeader.GetFileSize();
}

bool ClipFile::Read(std::uint64_t inPosition, void* outBytes, std::size_t inSize) const
{
    return !velacore::ResultFailed(mFile.ReadAt(inPosition, outBytes, inSize));
}

Status Exposure::Check() const
{
    if (mTrack >= mFile.GetHeader().mTracks || mFrame >= mFile.GetHeader().mFrames)
        return kStatusOutOfRange;
    return mFile.IsWhole() ? kStatusOK : kStatusReadFailed;
}

bool Exposure::ReadRows(int inFirst, int inCount, void* outSamples) const
{
    const std::size_t size = sizeof(SensorSample) * GetWidth() * inCount;
    return mFile.Read(mFile.GetHeader().GetRowPosition(mTrack, mFrame, inFirst), outSamples, size);
}

} // namespace VireoSDK
