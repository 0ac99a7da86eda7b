#pragma once

#include "Metadata.h"

#include <array>
#include <optional>

namespace VireoSDK {

using SensorSample = std::uint16_t;
/// Big-endian, in the file as in the caller's buffer.
using AudioWord = std::uint32_t;

inline constexpr std::uint32_t kSmallestSide = 64;
inline constexpr std::uint32_t kLargestWidth = 8192;
inline constexpr std::uint32_t kLargestHeight = 4320;
inline constexpr std::uint32_t kMostTracks = 2;
inline constexpr std::uint32_t kMostAudioChannels = 32;
inline constexpr std::uint32_t kMostMetadataBytes = 1 << 20;

inline constexpr std::uint32_t kNormalTrack = 0;
inline constexpr std::uint32_t kDarkTrack = 1;

enum class AudioKind : std::uint32_t
{
    Integer = 0,
    Float = 1,
};

/// Samples right after the audio. Still read.
inline constexpr std::uint32_t kUnpaddedVersion = 1;
/// Each track of each frame starts on a page, so that a read into page-aligned memory copies whole pages.
inline constexpr std::uint32_t kPagedVersion = 2;
inline constexpr std::uint64_t kPageBytes = 4096;

/// The start of a clip file. The metadata and the audio follow it without gaps; then the frames, each track of which
/// is padded with zeros to a page boundary before it. No padding follows the last one.
struct ClipHeader
{
    /// True when every field is in range; only then do the positions below not overflow.
    bool IsValid() const;

    std::uint64_t GetAudioPosition(std::uint64_t inSample) const;
    std::uint64_t GetRowPosition(std::uint64_t inTrack, std::uint64_t inFrame, std::uint64_t inRow) const;
    /// Of a valid header.
    std::uint64_t GetFileSize() const;

    std::array<char, 8> mMagic = {'K', 'S', 'T', 'L', 'C', 'L', 'I', 'P'};
    std::uint32_t mVersion = kPagedVersion;
    std::uint32_t mMetadataBytes = 0;
    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    std::uint32_t mFrames = 0;
    std::uint32_t mTracks = 0;
    std::uint32_t mAudioChannels = 0;
    AudioKind mAudioKind = AudioKind::Integer;
    std::uint64_t mAudioSamples = 0; ///< Of each channel.

private:
    /// Where the samples of a track of a frame begin, counted in tracks from the first of frame 0.
    std::uint64_t GetExposurePosition(std::uint64_t inIndex) const;
    std::uint64_t GetExposureBytes() const;
    /// The next page boundary from the position on in the paged version, the position itself in the unpadded one.
    std::uint64_t Align(std::uint64_t inPosition) const;
};
static_assert(sizeof(ClipHeader) == 48);

std::string EncodeMetadata(const Metadata& inMetadata);
std::optional<Metadata> DecodeMetadata(std::string_view inBytes);

/// Full scale is -1 to 1. Integers are limited to it.
AudioWord EncodeAudio(double inValue, AudioKind inKind);
double DecodeAudio(AudioWord inWord, AudioKind inKind);

} // namespace VireoSDK
