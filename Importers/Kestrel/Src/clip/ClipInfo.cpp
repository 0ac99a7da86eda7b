/*
 * Turns what the SDK tells about a loaded clip into the flat record that the host gets, and
 * derives the host's forms of rate, length and timecode. ReadClipInfo fills the record one group
 * at a time, and the frame duration is worked out from the rate that an earlier step stored there,
 * so that order must stay. GetVideoTiming needs only the record, not the clip.
 */
#include "ClipInfo.h"

#include "Media/MediaTypes.h"
#include "SuiteCache.h"
#include "velacore/Strings.h"

#include <charconv>
#include <numeric>

namespace Kestrel {
namespace {

using KestrelClient::ZenoR3FileClient;

constexpr float kHighestTimecodeRate = 30.0f;

void ReadVideoFormat(const VireoSDK::Clip& inClip, ZenoR3FileClient& ioInfo)
{
    const auto aspect = velamediatypes::PixelAspectRatio::FromDouble(inClip.GetMetadataFloat("pixel_aspect_ratio"));
    ioInfo.mWidth = static_cast<std::uint32_t>(inClip.GetWidth());
    ioInfo.mHeight = static_cast<std::uint32_t>(inClip.GetHeight());
    ioInfo.mPixelAspectNumerator = aspect.mNumerator;
    ioInfo.mPixelAspectDenominator = aspect.mDenominator;
    ioInfo.mFrameRateDenominator = inClip.GetMetadataInt("framerate_denominator");
    ioInfo.mFrameRateNumerator = inClip.GetMetadataInt("framerate_numerator");
    ioInfo.mFrameCount = static_cast<std::uint32_t>(inClip.GetFrameCount());
}

void ReadAudioFormat(const VireoSDK::Clip& inClip, ZenoR3FileClient& ioInfo)
{
    std::uint64_t audioInfo = 0;
    inClip.GetAudioInfo(audioInfo);
    ioInfo.mAudioPresent = static_cast<std::uint32_t>(audioInfo);
    ioInfo.mSampleRate = inClip.GetMetadataFloat("samplerate");
    ioInfo.mSampleSize = inClip.GetMetadataInt("sample_size");
    ioInfo.mChannelMask = inClip.GetMetadataInt("channel_mask");
}

void ReadTimecodes(const VireoSDK::Clip& inClip, ZenoR3FileClient& ioInfo)
{
    // Takes the text by value, so the fix edits a copy of its own. A clip at exactly 30 frames a
    // second keeps its timecode as it is.
    const auto forHost = [&](std::string inTimecode) {
        if (inClip.GetFrameRate() > kHighestTimecodeRate)
            FixHighFrameRateTimecode(inTimecode);
        return inTimecode;
    };
    ioInfo.mReelName.Set(inClip.GetMetadataString("reel_id_full"));
    ioInfo.mTimecodePreference = inClip.GetMetadataInt("user_timecode_preference");
    ioInfo.mAbsoluteTimecode.Set(forHost(inClip.GetAbsoluteTimecode(0)));
    ioInfo.mEdgeTimecode.Set(forHost(inClip.GetEdgeTimecode(0)));
}

std::int64_t ComputeFrameDuration(const ZenoR3FileClient& inInfo)
{
    std::int64_t ticksPerSecond = 0;
    RequireSuite<TimeSuite>().GetTicksPerSecond(&ticksPerSecond);

    // One frame lasts denominator times ticks per second over numerator, multiplied first so that
    // only the last division rounds. With 1,000,000 ticks a second, 24000/1001 gives 1,001,000,000
    // / 24,000 = 41,708. A zero numerator or a product beyond 64 bits gives 0.
    std::int64_t ticks = 0;
    if (inInfo.mFrameRateNumerator == 0 || __builtin_mul_overflow(inInfo.mFrameRateDenominator, ticksPerSecond, &ticks))
        return 0;
    return std::max<std::int64_t>(ticks / inInfo.mFrameRateNumerator, 0);
}

void ReadCapabilities(const ClipPtr& inClip, ZenoR3FileClient& ioInfo)
{
    // Without the key, the field keeps the value it came with.
    if (inClip->HasMetadata("sensor_id"))
        ioInfo.mSensorID = inClip->GetMetadataInt("sensor_id");
    if (inClip->HasMetadata("sensor_name"))
        ioInfo.mSensorName.Set(inClip->GetMetadataString("sensor_name"));
    ioInfo.mMinimumColorVersion = inClip->GetMinimumColorVersion();
    ioInfo.mReservedClipValue = inClip->GetReservedClipValue();
    ioInfo.mVideoTrackCount = inClip->GetVideoTrackCount();
    ioInfo.mGPUDecodable = IsGPUDecodable(inClip);
}

} // namespace

void ReadClipInfo(const ClipPtr& inClip, ZenoR3FileClient& ioInfo)
{
    ReadVideoFormat(*inClip, ioInfo);
    ReadAudioFormat(*inClip, ioInfo);
    ReadTimecodes(*inClip, ioInfo);
    ioInfo.mFrameDuration = ComputeFrameDuration(ioInfo);
    ReadCapabilities(inClip, ioInfo);
}

std::optional<VideoTiming> GetVideoTiming(const ZenoR3FileClient& inInfo)
{
    const auto timing = [&](std::uint32_t inReduction) -> std::optional<VideoTiming> {
        const std::uint32_t denominator = inInfo.mFrameRateDenominator / inReduction;
        std::uint32_t duration = 0;
        if (__builtin_mul_overflow(denominator, inInfo.mFrameCount, &duration))
            return std::nullopt;
        return VideoTiming{inInfo.mFrameRateNumerator / inReduction, denominator, duration};
    };

    // The divisor is 0 only when both halves of the rate are, and must not reach the division in
    // timing. For 24000/1000 and 5,000,000 frames, the length of 5,000,000,000 does not fit in 32
    // bits; dividing the rate by 1000 gives 24/1 and a length of 5,000,000.
    const std::uint32_t divisor = std::gcd(inInfo.mFrameRateNumerator, inInfo.mFrameRateDenominator);
    if (divisor == 0)
        return std::nullopt;
    const std::optional<VideoTiming> asRecorded = timing(1);
    return asRecorded ? asRecorded : timing(divisor);
}

void FixHighFrameRateTimecode(std::string& ioTimecode)
{
    // Must be noted before the replacement below, which wipes out the mark of a pair's first
    // frame.
    const bool hadDot = ioTimecode.find('.') != std::string::npos;
    std::ranges::replace(ioTimecode, '.', ':');

    const std::size_t separator = ioTimecode.rfind(':');
    if (separator == std::string::npos || separator == 0)
        return;

    // Stays 0 when no number follows the separator. The doubling is done in 64 bits, so it cannot
    // wrap.
    std::uint32_t pairs = 0;
    std::from_chars(&ioTimecode[separator + 1], &ioTimecode[ioTimecode.size()], pairs);
    const std::uint64_t frames = std::uint64_t{pairs} * 2 + (hadDot ? 0 : 1);
    ioTimecode.resize(separator + 1);
    // Pads to two digits: .04 gives 08, :04 gives 09 and .05 gives 10.
    ioTimecode += (frames < 10 ? "0" : "") + std::to_string(frames);
}

int CopyToCharBuffer(const char16_t* inText, char* outBuffer, std::uint32_t inCapacity)
{
    const std::string text = velacore::UTF16ToUTF8(inText);
    // The size counts UTF-8 bytes, and the terminator needs one more: a capacity of 8 takes 7
    // bytes at most.
    if (text.size() >= inCapacity)
        return imOutOfMemory;
    CopyTerminated(text, outBuffer, inCapacity);
    return imDone;
}

} // namespace Kestrel
