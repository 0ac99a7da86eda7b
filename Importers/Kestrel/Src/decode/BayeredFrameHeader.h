/*
 * Fixes the byte layout of the header that precedes a raw frame's output in memory; the assertions
 * stop the build when a pinned field moves.
 */
#pragma once

#include "HostApi/Types.h"
#include "VireoSDK/Clip.h"

namespace Kestrel {

/// The start of a raw frame's memory: all that the host needs to develop the SDK's output behind it.
struct BayeredFrameHeader
{
    // The header ends at 496, so the 528 bytes from there to the output belong to neither.
    static constexpr std::uint64_t kOutputOffset = 1024;

    std::uint64_t mReserved0[2] = {};
    std::uint64_t mHeaderSize = sizeof(BayeredFrameHeader);
    std::uint64_t mOutputSize = 0;
    std::uint64_t mOutputOffset = kOutputOffset;
    std::uint64_t mTotalSize = 0;
    SdkImageProcessingSettings mSettings;
    SdkDecodeMode mDecodeMode{};
    // Fills bytes 452 to 455, so that the 64-bit width starts at 456.
    std::uint32_t mReserved452 = 0;
    std::int64_t mWidth = 0;
    std::int64_t mHeight = 0;
    std::uint64_t mFrameNumber = 0;
    std::int64_t mVideoTrack = 0;
    std::uint8_t mFlipVertical = 0;
    // Rounds the size up from 489 to 496, a multiple of 8.
    std::uint8_t mReserved489[7] = {};
};
static_assert(sizeof(BayeredFrameHeader) == 496);
PIN_OFFSET(BayeredFrameHeader, mHeaderSize, 16);
PIN_OFFSET(BayeredFrameHeader, mOutputSize, 24);
PIN_OFFSET(BayeredFrameHeader, mOutputOffset, 32);
PIN_OFFSET(BayeredFrameHeader, mTotalSize, 40);
PIN_OFFSET(BayeredFrameHeader, mSettings, 48);
PIN_OFFSET(BayeredFrameHeader, mDecodeMode, 448);
PIN_OFFSET(BayeredFrameHeader, mWidth, 456);
PIN_OFFSET(BayeredFrameHeader, mHeight, 464);
PIN_OFFSET(BayeredFrameHeader, mFrameNumber, 472);
PIN_OFFSET(BayeredFrameHeader, mVideoTrack, 480);
PIN_OFFSET(BayeredFrameHeader, mFlipVertical, 488);

} // namespace Kestrel
