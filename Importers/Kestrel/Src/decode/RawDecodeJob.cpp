/*
 * Gets one raw decode ready before an SDK decoder sees it: the constructor fills in the request's
 * side of the job, then Preflight makes the host frame and points the decoder's output into that
 * frame's memory. The derived DecoderJob needs them in that order, because it hands the half-built
 * job to the decoder to ask for the output size. A failed Preflight only answers false and leaves
 * the promise open; it is Refuse that fails the promise.
 */
#include "RawDecodeJob.h"

#include "BayeredFrameHeader.h"
#include "DecodeRoads.h"
#include "LutHandleCache.h"
#include "Media/Pellucid.h"

#include <limits>

namespace Kestrel {
namespace {

// The frame's size goes to the host as a signed 32-bit number, and it counts the header's room as
// well as the output.
constexpr std::uint64_t kLargestOutput = std::numeric_limits<std::int32_t>::max() - BayeredFrameHeader::kOutputOffset;

/// The raw roads never blend: whatever does not ask for the second track gets the first.
std::uint64_t ChooseVideoTrack(const ImportOptions& inOptions)
{
    return inOptions.mHDRMode == KestrelClient::kHDRFirstTrack + 1 ? 1 : 0;
}

} // namespace

RawDecodeJob::RawDecodeJob(const RawRoadNames& inNames, const DecodeParams& inParams, FramePromise inPromise,
                           ClipPtr inClip, std::shared_ptr<VireoDecodeCoordinator> inCoordinator)
    : mNames(inNames), mCoordinator(std::move(inCoordinator)), mClipRef(std::move(inClip)),
      mPromise(std::move(inPromise)), mIdentifier(MakeRequestIdentifier(inParams))
{
    // inClip has been moved from by now, so the plain pointer comes from mClipRef, which also
    // keeps the clip alive for as long as the job.
    mClip = mClipRef.get();
    mFrameNumber = inParams.mFrameNumber;
    mVideoTrack = ChooseVideoTrack(inParams.mOptions);
    mMode = CalculateDecodeMode(mClip->GetWidth(), inParams.mRequestedWidth);
}

void RawDecodeJob::Refuse(const std::string& inMessage) const
{
    // The mark comes first: whatever follows the promise may run as soon as the exception is set,
    // and has to find the mark there.
    mRefused->store(true);
    mPromise.SetException(velacore::config::vela_exception(inMessage, velacore::kResultRefused));
}

bool RawDecodeJob::Preflight(const DecodeParams& inParams, std::uint64_t inOutputSize)
{
    const BayeredFrameHeader header{
        .mOutputSize = inOutputSize,
        .mTotalSize = inOutputSize + BayeredFrameHeader::kOutputOffset,
        .mSettings = MakeDecodeSettings(mClipRef, inParams.mOptions),
        .mDecodeMode = mMode,
        .mWidth = inParams.mRequestedWidth,
        .mHeight = inParams.mRequestedHeight,
        .mFrameNumber = mFrameNumber,
        .mVideoTrack = static_cast<std::int64_t>(mVideoTrack),
        .mFlipVertical = IsFlippedVertically(*mClip),
    };

    // The size is tested first, so that the cast below sees no total above the 32-bit limit: an
    // output of exactly kLargestOutput gives a total of exactly that limit, and one byte more is
    // turned away here.
    if (inOutputSize > kLargestOutput ||
        velacore::ResultFailed(PD::CreateCustomVideoFrame(mFrame, DescribeRequestedFrame(inParams),
                                                          static_cast<std::int32_t>(header.mTotalSize))) ||
        !mFrame)
    {
        VELA_TRACE(kTraceCoordinator, 1,
                   "Failed to create Bayered VideoFrame for " << mNames.mPreflight << " decode, frame "
                                                              << mFrameNumber);
        return false;
    }

    const auto memoryAccess = PD::QueryInterface<PD::IVideoFrameMemoryAccess>(mFrame);
    if (!memoryAccess)
    {
        VELA_TRACE(kTraceCoordinator, 1, "Failed to get memory access for Bayered VideoFrame, frame " << mFrameNumber);
        return false;
    }

    std::memcpy(memoryAccess->GetMemory(), &header, sizeof header);
    // This points into mFrame's own memory, so the job must hold on to mFrame until the decoder
    // has finished writing.
    mOutputBuffer = memoryAccess->GetMemory() + BayeredFrameHeader::kOutputOffset;
    mOutputSize = inOutputSize;
    return true;
}

} // namespace Kestrel
