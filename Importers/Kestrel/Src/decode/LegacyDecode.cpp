// The coordinator's legacy road: the SDK develops the frame on one of the host's CPU workers.

#include "ClipSettings.h"
#include "DecodeRoads.h"
#include "LutHandleCache.h"
#include "Media/Pellucid.h"
#include "Media/Quorra.h"
#include "SidecarSettings.h"
#include "SuiteCache.h"
#include "VireoDecodeCoordinator.h"

#include <limits>

namespace Kestrel {

using namespace velacore;

namespace {

constexpr std::int32_t kMetadataHDRModeTwoExposures = 2;
constexpr const char* kNoTempBuffer = "Failed to allocate temp decode buffer";

/// The tightly packed picture that the SDK writes.
struct DecodedLayout
{
    // One of just two values: LayOutDecodedPicture turns away every format but the 8-bit and the
    // float one.
    SdkPixelType mPixelType;
    std::int32_t mRowBytes;
    std::uint64_t mSize;
};

// Works out the picture's size before anything is allocated, and throws for a format or a size
// that this road cannot take. For 1920 x 1080 in BGRX8u a pixel has 4 bytes, so a row has 7680 and
// the picture 8,294,400; in BGRX32f a pixel has 16 bytes, so these are 30,720 and 33,177,600.
DecodedLayout LayOutDecodedPicture(const DecodeParams& inParams)
{
    const CvPixelFormat format = inParams.mPixelFormat;
    VELA_THROW_IF(format != CvPixelFormat::BGRX8u && format != CvPixelFormat::BGRX32f,
                  "Legacy decode only supports standard BGRA formats, got format: " +
                      std::to_string(static_cast<std::int32_t>(format)));

    const SdkPixelType pixelType = format == CvPixelFormat::BGRX8u ? SdkPixelType::BGRA8 : SdkPixelType::BGRAFloat;
    // Widened to 64 bits before the multiplication, so that the product cannot wrap and slip past
    // the check below.
    const std::uint64_t rowBytes = std::uint64_t{GetBytesPerPixel(pixelType)} * inParams.mRequestedWidth;
    // The row length is narrowed to a signed 32-bit value on return, so a longer row has to stop
    // here.
    VELA_THROW_IF(rowBytes > std::numeric_limits<std::int32_t>::max(), kNoTempBuffer);
    const std::uint64_t size = rowBytes * inParams.mRequestedHeight;
    // The largest size that passes is 4,294,967,295 bytes. A float picture of 16384 x 16384 has
    // rows of 262,144 bytes and comes to 4,294,967,296, one byte too many.
    VELA_THROW_IF(size > std::numeric_limits<std::uint32_t>::max(), kNoTempBuffer);
    return {pixelType, static_cast<std::int32_t>(rowBytes), size};
}

/// A new host frame, and where its rows are.
struct TargetFrame
{
    HC::VideoFrameRef mFrame;
    // Points into the memory of mFrame, so it is of use only while the frame is held.
    std::byte* mFirstRow;
    std::int32_t mRowBytes;

    // Makes a copy that walks down the source walk up the frame. With 1080 rows of 7680 bytes the
    // start moves on by 7680 * 1079 = 8,286,720 bytes to the last row, and the step becomes -7680.
    // A second call would undo the first, so it is called at most once for a frame, before the
    // copy.
    void ReverseRows()
    {
        // The start has to move while the row length is still positive; the sign changes only
        // afterwards.
        mFirstRow += std::ptrdiff_t{mRowBytes} * (mFrame->GetDescription().mHeight - 1);
        mRowBytes = -mRowBytes;
    }
};

TargetFrame CreateTargetFrame(const DecodeParams& inParams)
{
    HC::VideoFrameRef videoFrame;
    const Result result = PD::CreateVideoFrame(videoFrame, DescribeRequestedFrame(inParams));
    VELA_THROW_IF(velacore::ResultFailed(result) || !videoFrame, "Failed to create VideoFrame for legacy decode");

    const auto memoryAccess = PD::QueryInterface<PD::IVideoFrameMemoryAccess>(videoFrame);
    VELA_THROW_IF(!memoryAccess, "Failed to get memory access for VideoFrame");

    std::byte* decodedImageBuffer = memoryAccess->GetMemory();
    const auto decodedImageRowBytes = PD::QueryInterface<PD::IVideoFrame2DPixelMemoryAccess>(videoFrame)->GetRowBytes();
    // With a row length of 0 all rows would land on top of each other, so that counts as a failure
    // just as a missing buffer does.
    VELA_THROW_IF(!decodedImageBuffer || decodedImageRowBytes == 0,
                  "Failed to get buffer from VideoFrame for legacy decode");
    return {videoFrame, decodedImageBuffer, decodedImageRowBytes};
}

// Runs the SDK's decode into outBuffer, which must hold inLayout.mSize bytes. The job is told the
// size of the buffer but no row length, hence the packed layout. The status is the caller's to
// check.
VireoSDK::DecodeStatus Develop(const VireoSDK::Clip& inClip, const DecodeParams& inParams,
                               const SdkImageProcessingSettings& inSettings, const DecodedLayout& inLayout,
                               void* outBuffer)
{
    const ImportOptions& options = inParams.mOptions;
    SdkDecodeJob job{
        .mMode = GetDecodeModeForWidth(inLayout.mPixelType != SdkPixelType::BGRA8,
                                       static_cast<std::int32_t>(inClip.GetWidth()),
                                       static_cast<std::int32_t>(inParams.mRequestedWidth)),
        .mPixelType = inLayout.mPixelType,
        .mBuffer = outBuffer,
        .mBufferSize = inLayout.mSize,
        .mSettings = &inSettings,
    };

    // An ordinary clip takes the plain call. Only a clip with two video tracks whose metadata also
    // reports this HDR mode gets a choice between one exposure and a blend.
    if (inClip.GetVideoTrackCount() != 2 || inClip.GetMetadataInt("hdr_mode") != kMetadataHDRModeTwoExposures)
        return inClip.DecodeVideoFrame(inParams.mFrameNumber, job);
    // Modes from kHDRFirstTrack up select a single track by their distance from it: kHDRFirstTrack
    // itself gives track 0, the next value track 1. Lower modes fall through to the blend.
    if (options.mHDRMode >= KestrelClient::kHDRFirstTrack)
        return inClip.DecodeVideoFrame(options.mHDRMode - KestrelClient::kHDRFirstTrack, inParams.mFrameNumber, job);

    // The job keeps only a pointer to these settings, so they must live in this scope until the
    // decode call returns.
    const SdkHdrProcessingSettings blend = MakeHdrBlendSettings(options);
    job.mHdrSettings = &blend;
    return inClip.DecodeVideoFrame(inParams.mFrameNumber, job);
}

// Format, width and height are the same on both sides, so the conversion changes only the row
// length and, when the target's is negative, the order of the rows.
void CopyIntoFrame(const DecodeParams& inParams, const void* inPixels, std::int32_t inRowBytes,
                   const TargetFrame& inTarget)
{
    using Suite = ImageProcessingSuite;
    const CvPixelFormat format = inParams.mPixelFormat;
    const std::uint32_t width = inParams.mRequestedWidth;
    const std::uint32_t height = inParams.mRequestedHeight;

    const SuiteResult result = RequireSuite<Suite>().Convert(
        format, width, height, inRowBytes, Suite::kProgressive, inPixels, format, width, height, inTarget.mRowBytes,
        Suite::kProgressive, inTarget.mFirstRow, Suite::kBestQuality);
    VELA_THROW_IF(result != 0, "Failed to copy legacy CPU decoded frame, error: " + std::to_string(result));
}

// Does the whole decode in one go and throws at the first step that fails. The SDK writes to a
// temporary buffer, as its rows are packed from the top while the frame may have longer rows or
// need them reversed.
HC::VideoFrameRef DecodeOnWorker(const ClipPtr& inClip, const DecodeParams& inParams,
                                 const SdkImageProcessingSettings& inSettings,
                                 const async::CancellationHandle& inCancellation)
{
    const debug::tracerecorder::ScopedBlock block(kDecodeBlockSink, "LegacyCPUDecode",
                                                  static_cast<std::uint32_t>(inParams.mFrameNumber));
    VELA_TRACE(kTraceCoordinator, 8,
               "Executing legacy CPU decode on worker thread for frame " << inParams.mFrameNumber);
    // The only look at the cancellation, taken before anything is allocated. Once the SDK has
    // started, the frame is finished even if nobody wants it any more.
    if (inCancellation.expired())
        throw config::vela_exception("", kResultAbandoned, VELA_HERE("inCancellation.expired()"));

    // First of the steps, so that an unsupported format or size throws before a host frame is
    // made.
    const DecodedLayout layout = LayOutDecodedPicture(inParams);
    TargetFrame target = CreateTargetFrame(inParams);
    const QR_TransientBlock tempDecodeBuffer(layout.mSize);
    VELA_THROW_IF(!tempDecodeBuffer.IsValid(), kNoTempBuffer);

    const VireoSDK::DecodeStatus status = Develop(*inClip, inParams, inSettings, layout, tempDecodeBuffer.Get());
    VELA_THROW_IF(status != VireoSDK::kStatusOK,
                  "Vireo SDK DecodeVideoFrame failed, status: " + std::to_string(status));

    // Only the target is turned round, so the one copy below also does the flip and no second pass
    // over the pixels is needed.
    if (IsDevelopedFlipped(*inClip, inParams.mOptions))
        target.ReverseRows();
    CopyIntoFrame(inParams, tempDecodeBuffer.Get(), layout.mRowBytes, target);

    VELA_TRACE(kTraceCoordinator, 9, "Legacy CPU decode succeeded for frame " << inParams.mFrameNumber);
    return target.mFrame;
}

} // namespace

// Two steps make up the future: the decode, then a continuation that adds the frame to the cache.
// The caller gets the second, so the frame is in the cache before the caller sees it, and a cache
// that does not take it fails the request.
FrameFuture VireoDecodeCoordinator::CreateLegacyCPUDecode(const DecodeParams& inParams)
{
    // The coordinator holds the clip only weakly. This reference goes into the decode's lambda,
    // which keeps the clip open while the request waits in the queue.
    const ClipPtr clip = mWeakClip.lock();
    if (!clip)
        return MakeClipClosedDecode();

    // One copy for both steps: a cancelled request stays in the queue until a worker gets to it.
    const auto params = std::make_shared<const DecodeParams>(inParams);
    // Here rather than on the worker, so that the LUT follows the order of the requests, as on the raw roads: workers
    // start their frames in no set order.
    const SdkImageProcessingSettings settings = MakeDecodeSettings(clip, inParams.mOptions);

    const FrameFuture decoded = async::AsyncWithCancelAndExecutorAndContinuationExecutor(
        mCPUExecutor, mCPUExecutor, [clip, params, settings](const async::CancellationHandle& inCancellation) {
            return DecodeOnWorker(clip, *params, settings, inCancellation);
        });

    return decoded.MakeContinuation([params](const FrameFutureView& inResult) {
        VELA_TRACE(kTraceCoordinator, 8, "Caching legacy CPU decoded frame " << params->mFrameNumber);
        HC::VideoFrameRef frame = inResult.GetValue();
        AddToFrameCache(*params, frame, "legacy CPU");
        VELA_TRACE(kTraceCoordinator, 9, "Cached legacy CPU decoded frame " << params->mFrameNumber);
        return frame;
    });
}

} // namespace Kestrel
