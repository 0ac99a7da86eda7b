#pragma once

#include "Metadata.h"

#include <array>
#include <optional>

namespace R3DSDK {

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

/// The start of a clip file. The metadata, the audio and the frames follow it without gaps.
struct ClipHeader
{
    /// True when every field is in range; only then do the positions below not overflow.
    bool IsValid() const;

    std::uint64_t GetAudioPosition(std::uint64_t inSample) const;
    std::uint64_t GetRowPosition(std::uint64_t inTrack, std::uint64_t inFrame, std::uint64_t inRow) const;
    std::uint64_t GetFileSize() const { return GetRowPosition(0, mFrames, 0); }

    std::array<char, 8> mMagic = {'K', 'S', 'T', 'L', 'C', 'L', 'I', 'P'};
    std::uint32_t mVersion = 1;
    std::uint32_t mMetadataBytes = 0;
    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    std::uint32_t mFrames = 0;
    std::uint32_t mTracks = 0;
    std::uint32_t mAudioChannels = 0;
    AudioKind mAudioKind = AudioKind::Integer;
    std::uint64_t mAudioSamples = 0; ///< Of each channel.
};
static_assert(sizeof(ClipHeader) == 48);

std::string EncodeMetadata(const Metadata& inMetadata);
std::optional<Metadata> DecodeMetadata(std::string_view inBytes);

/// Full scale is -1 to 1. Integers are limited to it.
AudioWord EncodeAudio(double inValue, AudioKind inKind);
double DecodeAudio(AudioWord inWord, AudioKind inKind);

} // namespace R3DSDK
