#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace VireoSDK {

/// The items that the SDK itself acts on.
namespace Keys {
inline constexpr char kRateNumerator[] = "framerate_numerator";
inline constexpr char kRateDenominator[] = "framerate_denominator";
inline constexpr char kStartEdgeTimecode[] = "start_edge_timecode";
inline constexpr char kStartAbsoluteTimecode[] = "start_absolute_timecode";
inline constexpr char kSampleRate[] = "samplerate";
inline constexpr char kChannelMask[] = "channel_mask";
inline constexpr char kAudioFormat[] = "audio_format";
inline constexpr char kMinimumColorVersion[] = "minimum_color_version";
inline constexpr char kReservedValue[] = "reserved_clip_value";
inline constexpr char kCpuOnly[] = "cpu_only";
inline constexpr char kLutFile[] = "lut_file";
} // namespace Keys

/// A clip's items. All are texts; one that is missing, or is no number, reads as 0.
struct Metadata
{
    bool Has(std::string_view inKey) const;
    std::string_view GetText(std::string_view inKey) const;
    float GetFloat(std::string_view inKey) const;
    /// Drops a fraction. A value that needs all 32 bits, such as a mask, keeps them.
    std::int32_t GetInt(std::string_view inKey) const;

    std::map<std::string, std::string, std::less<>> mItems;
};

} // namespace VireoSDK
