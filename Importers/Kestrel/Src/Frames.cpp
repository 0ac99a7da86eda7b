/*
 * Decodes single frames for the host and for the settings dialog. Both routes build DecodeParams,
 * ask the coordinator for a future, wait for it on the calling thread and wrap the video frame in
 * a Frix that the caller then owns. OnGetSourceVideo takes its parameters from the host's record
 * and the open clip's info, the preview route from a PreviewRequest. For asynchronous work the
 * host gets a separate importer object that uses the same coordinator.
 */
#include "Kestrel.h"

#include "HostServices.h"
#include "LutHandleCache.h"
#include "Media/Pellucid.h"
#include "VireoAsyncImporter.h"

#include <span>

namespace Kestrel {
namespace {

using velacore::config::vela_exception;

constexpr std::uint32_t kPreviewRequestValue = 3;

/// The first entry with a size, unless the host has marked it unusable.
const imFrameFormat* ChooseFormat(const imSourceVideoRec& inRequest)
{
    // Checked before the span is built, because a span over a null pointer or a negative count
    // would be invalid.
    if (!inRequest.mFormats || inRequest.mFormatCount < 1)
        return nullptr;
    // The first entry with a size settles the answer. Given 0 x 0, then 1920 x 1080 marked
    // Unusable, then a usable 960 x 540, the result is null and the third entry is not looked at.
    for (const imFrameFormat& format : std::span(inRequest.mFormats, inRequest.mFormatCount))
        if (format.mWidth >= 1 && format.mHeight >= 1)
            return format.mPixelFormat != CvPixelFormat::Unusable ? &format : nullptr;
    return nullptr;
}

void ReportDecodeException(const std::string& inFunction, const std::exception& inException)
{
    // The cast affects just the wording of the trace; both kinds of exception are logged in the
    // same way.
    const bool isDecodeFailure = dynamic_cast<const vela_exception*>(&inException) != nullptr;
    velacore::logging::LogException(inException, "Kestrel::Kestrel::" + inFunction);
    VELA_TRACE(kTraceKestrel, 1,
               inFunction << (isDecodeFailure ? ": Vireo decode exception - " : ": Exception - ")
                          << inException.what());
}

DecodeParams MakePreviewParams(const PreviewRequest& inRequest)
{
    return {
        .mClipIdentity = inRequest.mClipIdentity,
        .mFrameNumber = inRequest.mFrameNumber,
        .mRequestedWidth = static_cast<std::uint32_t>(inRequest.mOutputRect.mWidth),
        .mRequestedHeight = static_cast<std::uint32_t>(inRequest.mOutputRect.mHeight),
        .mPixelFormat = inRequest.mOptions.mPreviewPixelFormat ? CvPixelFormat::BGRX32f : CvPixelFormat::BGRX8u,
        .mRequestValue = kPreviewRequestValue,
        .mColorSpaceID = inRequest.mColorSpaceID,
        .mOptions = inRequest.mOptions,
    };
}

void WriteTimecode(const PreviewRequest& inRequest)
{
    // The timecode is an optional output, so a request without a place for it, or without a clip
    // to read it from, is simply skipped.
    if (!inRequest.mTimecode || !inRequest.mClip)
        return;
    inRequest.mTimecode->Set(inRequest.mTimecodeChoice != KestrelClient::kTimecodeEdge
                                 ? inRequest.mClip->GetAbsoluteTimecode(inRequest.mFrameNumber)
                                 : inRequest.mClip->GetEdgeTimecode(inRequest.mFrameNumber));
}

} // namespace

int Kestrel::OnGetSourceVideo(imSourceVideoRec& ioRecord) const
{
    const imFrameFormat* format = ChooseFormat(ioRecord);
    if (!HasOpenClip() || !format || !ioRecord.mResult)
        return imFailed;
    if (!mCoordinator)
    {
        VELA_TRACE(kTraceKestrel, 1, "OnGetSourceVideo: No coordinator available");
        return imFailed;
    }

    FrameFuture future; // Outlives the handlers that read its failure.
    try
    {
        DecodeParams params = MakeDecodeParams(ioRecord, *format, mClipInfo->mClipIdentity, mClipInfo->mFrameDuration);
        // With one video track there is no second exposure to blend, so the HDR mode from the
        // host's options is replaced before the decode is requested.
        if (mClipInfo->mVideoTrackCount == 1)
            params.mOptions.mHDRMode = KestrelClient::kHDRFirstTrack;

        future = mCoordinator->CreateDecodeFuture(params);
        WaitForFuture(future);
        // A future that is still unfinished after the wait counts as a failure, and its value is
        // not asked for. An empty future passes this test and goes on to GetValue.
        if (future && !future.IsReady())
            return imFailed;

        const HC::VideoFrameRef frame = future.GetValue();
        // A null frame or a null Frix falls through to imFailed at the end. The host's result is
        // written on success only, and the reference held by the Frix goes with it.
        if (const Frix frix = frame ? PD::NewFrixFromVideoFrame(frame) : nullptr)
        {
            *ioRecord.mResult = frix;
            return imDone;
        }
    }
    catch (const std::exception& exception)
    {
        ReportDecodeException("OnGetSourceVideo", exception);
    }
    catch (...)
    {
        // Last stop for anything not derived from std::exception, so that it becomes a failure
        // code instead of leaving the handler.
        VELA_TRACE(kTraceKestrel, 1, "OnGetSourceVideo: Unknown exception");
    }
    return imFailed;
}

int Kestrel::CreateVireoAsyncImporter(imAsyncImporterRec& ioRecord) const
{
    auto importer = std::make_unique<VireoAsyncImporter>();
    // Init gets a bare pointer to the clip info, which this instance goes on owning, and a share
    // in the coordinator. If it fails, the unique_ptr destroys the importer and the record stays
    // untouched.
    if (!importer->Init(mClipInfo.get(), mCoordinator))
        return imInstanceNotCreated;

    ioRecord.mEntry = Importer::AsyncImporter::GetAsyncImporterEntry();
    // From here on the importer belongs to whoever holds the record; this instance keeps no
    // pointer to it.
    ioRecord.mImporter = static_cast<Importer::AsyncImporter*>(importer.release());
    return imDone;
}

FrameProvider Kestrel::MakeFrameProvider() const
{
    // Captures the bare instance pointer, so each call uses the clip and coordinator of that
    // moment, not those present when the provider was made.
    return [this](const PreviewRequest& inRequest) {
        WriteTimecode(inRequest); // First, so that nothing can throw while the frame has no owner.
        // The LUT cache's answer, which the decode asks for again: the two differ only when the file changes between
        // them, and the next preview then shows it.
        if (inRequest.mLutDropped)
            *inRequest.mLutDropped = IsLutDropped(mClip, inRequest.mOptions);
        return DecodeVideoWithPossibleHDRBlend(inRequest);
    };
}

Frix Kestrel::DecodeVideoWithPossibleHDRBlend(const PreviewRequest& inRequest) const
{
    const auto fail = [](const char* inReason) -> Frix {
        VELA_TRACE(kTraceKestrel, 1, "DecodeVideoWithPossibleHDRBlend: " << inReason);
        return nullptr;
    };
    // Clip info is not required here, unlike in OnGetSourceVideo, because the request brings its
    // own clip identity, size and options.
    if (!mClip)
        return fail("No clip available");
    if (!mCoordinator)
        return fail("No coordinator available");

    FrameFuture future; // Outlives the handlers that read its failure.
    try
    {
        future = mCoordinator->CreateDecodeFuture(MakePreviewParams(inRequest));
        WaitForFuture(future);
        if (future && !future.IsReady())
            return fail("Future not ready after wait");

        const HC::VideoFrameRef frame = future.GetValue();
        if (!frame)
            return fail("VideoFrame was null after decode");

        // Held until it is handed over, in case the trace throws.
        FrixHolder frix(PD::NewFrixFromVideoFrame(frame));
        VELA_TRACE(kTraceKestrel, 7,
                   "DecodeVideoWithPossibleHDRBlend: Synchronous decode succeeded for frame "
                       << inRequest.mFrameNumber);
        return frix.release();
    }
    catch (const velacore::async::FutureIsCancelledException&)
    {
        // Caught ahead of std::exception so that a cancelled decode leaves a trace but no entry in
        // the log.
        return fail("Decode was cancelled");
    }
    catch (const std::exception& exception)
    {
        ReportDecodeException("DecodeVideoWithPossibleHDRBlend", exception);
        return nullptr;
    }
}

} // namespace Kestrel
