/*
 * Describes the frame that a request asks for, hands a decoded one to the host's cache, and wraps
 * a failure in a future, so that it reaches the caller in the same type as a frame.
 */
#include "DecodeRoads.h"

#include "HostServices.h"
#include "Media/Pellucid.h"
#include "SuiteCache.h"

namespace Kestrel {

HC::FrameDescription DescribeRequestedFrame(const DecodeParams& inParams)
{
    // Stands unless the conversion below replaces it; what that call answers is not looked at.
    velamediatypes::ColorSpace colorSpace = HC::ColorSpaces::OR709();
    HC::CvSDKColorSpaceIDtoVELAColorSpace(inParams.mColorSpaceID, colorSpace);
    return {.mPixelFormat = HC::SDKToBEPixelFormat(inParams.mPixelFormat),
            .mWidth = inParams.mRequestedWidth,
            .mHeight = inParams.mRequestedHeight,
            .mPixelAspect = {1, 1},
            .mColorSpace = colorSpace};
}

void AddToFrameCache(const DecodeParams& inParams, const HC::VideoFrameRef& inFrame, std::string_view inDecoderName)
{
    const FrixCacheSuite& cache = RequireSuite<FrixCacheSuite>();
    // Called only for its check: a host without this suite throws here, before a frix is made.
    RequireSuite<FrixSuite>();

    const FrixHolder frix(PD::NewFrixFromVideoFrame(inFrame));
    VELA_THROW_IF(!frix, "Failed to create FrixHand from VideoFrame for caching");

    // The identity and the frame number go in as 32 bits, so only their low halves are passed. The
    // options go in as raw bytes with their size.
    const SuiteResult result = cache.AddFrame(static_cast<std::uint32_t>(inParams.mClipIdentity), 0, frix.get(),
                                              static_cast<std::uint32_t>(inParams.mFrameNumber), inParams.mRequestValue,
                                              &inParams.mOptions, sizeof inParams.mOptions, &inParams.mColorSpaceID);
    VELA_THROW_IF(result != 0, "Failed to add " + std::string(inDecoderName) + " decoded frame " +
                                   std::to_string(inParams.mFrameNumber) +
                                   " to cache, error: " + std::to_string(result));
}

FrameFuture MakeFailedDecode(const std::string& inMessage, velacore::Result inResult)
{
    return velacore::async::MakeFailedFuture<HC::VideoFrameRef>(velacore::config::vela_exception(inMessage, inResult));
}

FrameFuture MakeClipClosedDecode()
{
    return MakeFailedDecode("Clip closed during decode request", velacore::kResultFailed);
}

} // namespace Kestrel
