#pragma once

#include "HostApi/VideoRecords.h"
#include "ImportOptions.h"
#include "Media/Halcyon.h"
#include "VireoSDK/Clip.h"
#include "velacore/Future.h"
#include "velacore/Guid.h"

namespace Kestrel {

using FrameFuture = velacore::async::Future<HC::VideoFrameRef>;
using FrameFutureView = velacore::async::FutureView<HC::VideoFrameRef>;
using RequestIdentifier = velacore::utility::Guid;

/// One frame request, whatever its origin. Equal records are the same request.
struct DecodeParams
{
    std::uint64_t mClipIdentity = 0;
    std::uint64_t mFrameNumber = 0;
    std::uint32_t mRequestedWidth = 0;
    std::uint32_t mRequestedHeight = 0;
    CvPixelFormat mPixelFormat{};
    std::uint32_t mRequestValue = 0; ///< The host's own; it goes into the cache with the frame.
    CvSDKGuid mColorSpaceID{};
    ImportOptions mOptions{};
};

/// The host's request for one of its formats. The frame duration is above 0.
DecodeParams MakeDecodeParams(const imSourceVideoRec& inRequest, const imFrameFormat& inFormat,
                              std::uint64_t inClipIdentity, std::int64_t inFrameDuration);

RequestIdentifier MakeRequestIdentifier(const DecodeParams& inParams);

/// The raw formats, which the host develops itself.
bool IsBayeredPixelFormat(CvPixelFormat inFormat);

/// The mode of a raw frame goes by the quotient of the widths, that of a developed one by exact fractions.
SdkDecodeMode CalculateDecodeMode(std::uint64_t inClipWidth, std::uint32_t inRequestedWidth);
SdkDecodeMode GetDecodeModeForWidth(bool inPremiumHalf, std::int32_t inFullWidth, std::int32_t inRequestedWidth);

std::uint32_t GetBytesPerPixel(SdkPixelType inType);
/// For rows that are padded to a multiple of 16 pixels.
std::uint64_t GetDecodeBufferSize(std::uint32_t inWidth, std::uint32_t inHeight, std::uint32_t inBytesPerPixel);

/// Waits at most 24 hours; the caller then tests the future.
void WaitForFuture(const FrameFuture& inFuture);

} // namespace Kestrel
