#pragma once

#include "HostApi/TextField.h"
#include "HostApi/Types.h"
#include "ThreadSafeClip.h"

#include <bit>
#include <optional>

namespace KestrelClient {

/// Any other value leaves the choice to the clip.
enum TimecodePreference : std::int32_t
{
    kTimecodeEdge = 0,
    kTimecodeAbsolute = 1,
};

/// The fixed description of an open clip. It travels whole to the host, so its layout is an exchanged format.
struct [[gnu::packed]] ZenoR3FileClient
{
    std::int64_t mClipIdentity = 0;
    TextField<1024> mPath{};
    TextField<512> mReelName{};
    std::int32_t mTimecodePreference = 0;
    TextField<512> mAbsoluteTimecode{};
    TextField<512> mEdgeTimecode{};
    std::uint8_t mReserved[1024] = {};
    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    std::uint32_t mPixelAspectNumerator = 0;
    std::uint32_t mPixelAspectDenominator = 0;
    std::uint32_t mFrameRateDenominator = 0;
    std::uint32_t mFrameRateNumerator = 0;
    std::uint32_t mFrameCount = 0;
    std::int64_t mFrameDuration = 0; ///< In host ticks; above 0 for an open clip.
    std::uint32_t mAudioPresent = 0;
    float mSampleRate = 0;
    std::uint32_t mSampleSize = 0;
    std::uint32_t mChannelMask = 0;
    std::int64_t mNextAudioSample = -1;
    TextField<512> mSensorName{};
    std::uint32_t mSensorID = 0;
    std::uint32_t mMinimumColorVersion = 0;
    std::uint32_t mReservedClipValue = 0;
    std::uint32_t mVideoTrackCount = 0;
    std::uint8_t mGPUDecodable = 0;

    std::uint32_t GetChannelCount() const { return std::popcount(mChannelMask); }
    bool HasHDRTracks() const { return mVideoTrackCount >= 2; }

    /// The timecode that a record's preference comes to for this clip.
    TimecodePreference ResolveTimecode(std::int32_t inPreference) const
    {
        const bool isChoice = inPreference == kTimecodeEdge || inPreference == kTimecodeAbsolute;
        return (isChoice ? inPreference : mTimecodePreference) == kTimecodeEdge ? kTimecodeEdge : kTimecodeAbsolute;
    }
};
static_assert(sizeof(ZenoR3FileClient) == 4185);
PIN_OFFSET(ZenoR3FileClient, mPath, 8);
PIN_OFFSET(ZenoR3FileClient, mReelName, 1032);
PIN_OFFSET(ZenoR3FileClient, mTimecodePreference, 1544);
PIN_OFFSET(ZenoR3FileClient, mAbsoluteTimecode, 1548);
PIN_OFFSET(ZenoR3FileClient, mEdgeTimecode, 2060);
PIN_OFFSET(ZenoR3FileClient, mReserved, 2572);
PIN_OFFSET(ZenoR3FileClient, mWidth, 3596);
PIN_OFFSET(ZenoR3FileClient, mHeight, 3600);
PIN_OFFSET(ZenoR3FileClient, mPixelAspectNumerator, 3604);
PIN_OFFSET(ZenoR3FileClient, mPixelAspectDenominator, 3608);
PIN_OFFSET(ZenoR3FileClient, mFrameRateDenominator, 3612);
PIN_OFFSET(ZenoR3FileClient, mFrameRateNumerator, 3616);
PIN_OFFSET(ZenoR3FileClient, mFrameCount, 3620);
PIN_OFFSET(ZenoR3FileClient, mFrameDuration, 3624);
PIN_OFFSET(ZenoR3FileClient, mAudioPresent, 3632);
PIN_OFFSET(ZenoR3FileClient, mSampleRate, 3636);
PIN_OFFSET(ZenoR3FileClient, mSampleSize, 3640);
PIN_OFFSET(ZenoR3FileClient, mChannelMask, 3644);
PIN_OFFSET(ZenoR3FileClient, mNextAudioSample, 3648);
PIN_OFFSET(ZenoR3FileClient, mSensorName, 3656);
PIN_OFFSET(ZenoR3FileClient, mSensorID, 4168);
PIN_OFFSET(ZenoR3FileClient, mMinimumColorVersion, 4172);
PIN_OFFSET(ZenoR3FileClient, mReservedClipValue, 4176);
PIN_OFFSET(ZenoR3FileClient, mVideoTrackCount, 4180);
PIN_OFFSET(ZenoR3FileClient, mGPUDecodable, 4184);

} // namespace KestrelClient

namespace Kestrel {

/// Fills in all but the identity and the path from a loaded clip. The frame duration is 0 when the clip's rate
/// gives none. Throws when the host has no time suite.
void ReadClipInfo(const ClipPtr& inClip, KestrelClient::ZenoR3FileClient& ioInfo);

/// The rate and the length of the video stream as the host's stream record carries them. The length counts in
/// steps of one over the rate's numerator, so it is the rate's denominator times the frame count.
struct VideoTiming
{
    std::uint32_t mRateNumerator = 0;
    std::uint32_t mRateDenominator = 0;
    std::uint32_t mDuration = 0;
};

/// The clip's own rate, or the same rate in lowest terms where the length would not fit in 32 bits with it.
/// Empty when it fits with neither, or the clip has no rate.
std::optional<VideoTiming> GetVideoTiming(const KestrelClient::ZenoR3FileClient& inInfo);

/// Above 30 frames a second the SDK counts pairs of frames and marks the first of each with a dot; the host counts
/// frames. 01:00:00.12 becomes 01:00:00:24, and 01:00:00:12 becomes 01:00:00:25.
void FixHighFrameRateTimecode(std::string& ioTimecode);

/// Writes the text as terminated UTF-8 and answers imDone, or leaves the buffer alone and answers imOutOfMemory.
int CopyToCharBuffer(const char16_t* inText, char* outBuffer, std::uint32_t inCapacity);

} // namespace Kestrel
