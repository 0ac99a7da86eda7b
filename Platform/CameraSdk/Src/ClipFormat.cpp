/*
 * Holds the arithmetic of the clip file's layout and the encoding of its metadata and audio words.
 * Positions build on one another: the audio follows the metadata, the exposures follow the audio,
 * and rows and the file size are counted from the exposures. Each encoder and its decoder have to
 * change together.
 */
#include "ClipFormat.h"

#include "ByteView.h"

#include <endian.h>

#include <algorithm>
#include <cmath>

namespace VireoSDK {
namespace {

// With 32 channels of 4 bytes this comes to 2^47 bytes, far from overflowing 64 bits.
constexpr std::uint64_t kMostAudioSamples = std::uint64_t{1} << 40;
// This is 2^31, so -1 maps exactly to the lowest integer.
constexpr double kIntegerFullScale = -static_cast<double>(INT32_MIN);

void AppendText(std::string& ioBytes, const std::string& inText)
{
    const auto size = static_cast<std::uint32_t>(inText.size());
    ioBytes.append(reinterpret_cast<const char*>(&size), sizeof size).append(inText);
}

std::string_view TakeText(ByteView& ioView)
{
    // A length greater than what is left marks the view as overrun and empties it.
    return ioView.Take(ioView.Take<std::uint32_t>());
}

} // namespace

bool ClipHeader::IsValid() const
{
    const bool known = mMagic == ClipHeader().mMagic && (mVersion == kUnpaddedVersion || mVersion == kPagedVersion);
    const bool size =
        std::min(mWidth, mHeight) >= kSmallestSide && mWidth <= kLargestWidth && mHeight <= kLargestHeight;
    const bool video = mFrames >= 1 && mTracks >= 1 && mTracks <= kMostTracks;
    const bool audio =
        mAudioChannels <= kMostAudioChannels && mAudioKind <= AudioKind::Float && mAudioSamples <= kMostAudioSamples;
    return known && size && video && audio && mMetadataBytes <= kMostMetadataBytes;
}

std::uint64_t ClipHeader::GetAudioPosition(std::uint64_t inSample) const
{
    return sizeof(ClipHeader) + mMetadataBytes + inSample * mAudioChannels * sizeof(AudioWord);
}

std::uint64_t ClipHeader::GetRowPosition(std::uint64_t inTrack, std::uint64_t inFrame, std::uint64_t inRow) const
{
    // Tracks lie side by side within a frame: with two tracks, track 1 of frame 3 is exposure 7.
    return GetExposurePosition(inFrame * mTracks + inTrack) + inRow * mWidth * sizeof(SensorSample);
}

std::uint64_t ClipHeader::GetFileSize() const
{
    // Without frames or tracks the index would wrap below 0, hence the need for a valid header.
    return GetExposurePosition(std::uint64_t{mFrames} * mTracks - 1) + GetExposureBytes();
}

std::uint64_t ClipHeader::GetExposurePosition(std::uint64_t inIndex) const
{
    // Both the start and the step are aligned, which puts every exposure of the paged version on a
    // page.
    return Align(GetAudioPosition(mAudioSamples)) + inIndex * Align(GetExposureBytes());
}

std::uint64_t ClipHeader::GetExposureBytes() const
{
    return std::uint64_t{mWidth} * mHeight * sizeof(SensorSample);
}

std::uint64_t ClipHeader::Align(std::uint64_t inPosition) const
{
    if (mVersion == kUnpaddedVersion)
        return inPosition;
    // Rounds up: 5000 becomes 8192, while 4096 stays.
    return (inPosition + kPageBytes - 1) / kPageBytes * kPageBytes;
}

std::string EncodeMetadata(const Metadata& inMetadata)
{
    std::string bytes;
    for (const auto& [key, value] : inMetadata.mItems)
    {
        AppendText(bytes, key);
        AppendText(bytes, value);
    }
    return bytes;
}

std::optional<Metadata> DecodeMetadata(std::string_view inBytes)
{
    Metadata metadata;
    ByteView view(inBytes);
    while (!view.IsEmpty())
    {
        // Taken in a statement of its own, because the order in which arguments are evaluated is
        // not fixed and the key comes first in the bytes.
        const std::string_view key = TakeText(view);
        metadata.mItems.emplace(key, TakeText(view));
    }
    // An overrun ends the loop by emptying the view, so it is tested here and the items gathered
    // so far are dropped.
    if (view.WasOverrun())
        return std::nullopt;
    return metadata;
}

AudioWord EncodeAudio(double inValue, AudioKind inKind)
{
    if (inKind == AudioKind::Float)
        return htobe32(std::bit_cast<AudioWord>(static_cast<float>(inValue)));
    // NaN becomes silence. Clamping happens before the cast because 1.0 scales to 2147483648, one
    // more than the integer can hold.
    const double scaled = std::isnan(inValue) ? 0 : std::round(inValue * kIntegerFullScale);
    return htobe32(static_cast<std::int32_t>(std::clamp<double>(scaled, INT32_MIN, INT32_MAX)));
}

double DecodeAudio(AudioWord inWord, AudioKind inKind)
{
    const AudioWord word = be32toh(inWord);
    return inKind == AudioKind::Float ? std::bit_cast<float>(word)
                                      : static_cast<std::int32_t>(word) / kIntegerFullScale;
}

} // namespace VireoSDK
