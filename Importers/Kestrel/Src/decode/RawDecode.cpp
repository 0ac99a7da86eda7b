// The coordinator's two raw roads: a job's way into the map, to the SDK, and out again.

#include "DecodeRoads.h"
#include "VireoDecodeCoordinator.h"

namespace Kestrel {

using namespace velacore;
namespace tracerecorder = debug::tracerecorder;

namespace {

config::vela_exception MakeDecodeFailure(VireoSDK::DecodeStatus inStatus)
{
    return config::vela_exception("Vireo SDK decode failed with status: " + std::to_string(inStatus), kResultFailed);
}

/// An exception counts as a refusal: the job is in the map, and no callback would ever take it out.
VireoSDK::DecodeStatus TrySubmit(RawDecodeJob& ioJob)
{
    try
    {
        const auto blockValue = static_cast<std::uint32_t>(ioJob.mFrameNumber);
        // The id is stored before the SDK gets the job, because ProcessCallback ends the block
        // with it and may run before SubmitToDecoder returns.
        ioJob.mTraceBlockId = tracerecorder::AddBlockBegin(kDecodeBlockSink, ioJob.mNames.mTraceBlock, blockValue);
        VELA_TRACE(kTraceCoordinator, 8, "Submitting " << ioJob.mNames.mDecoder << " for frame " << ioJob.mFrameNumber);

        const tracerecorder::ScopedBlock block(kDecodeBlockSink, "SDKCallTime", blockValue);
        return ioJob.SubmitToDecoder();
    }
    catch (const std::exception& exception)
    {
        logging::LogException(exception, "Kestrel::VireoDecodeCoordinator::SubmitJob");
        return VireoSDK::kStatusDecoderUnavailable;
    }
    catch (...)
    {
        return VireoSDK::kStatusDecoderUnavailable;
    }
}

/// A refused job never reached the decoder, so there is nothing that could be cached.
FrameFuture ThenCache(const FrameFuture& inDecoded, const DecodeParams& inParams, std::string_view inDecoderName,
                      RawDecodeJob::RefusalMark inRefused)
{
    // The parameters are copied, but the decoder's name is only a view, so its characters must
    // outlive the continuation. The callers pass a job type's constant name.
    return inDecoded.MakeContinuation([inParams, inDecoderName, inRefused](const FrameFutureView& inResult) {
        if (!*inRefused)
            VELA_TRACE(kTraceCoordinator, 8, "Caching " << inDecoderName << " frame " << inParams.mFrameNumber);
        HC::VideoFrameRef frame = inResult.GetValue();
        AddToFrameCache(inParams, frame, inDecoderName);
        VELA_TRACE(kTraceCoordinator, 8, "Cached " << inDecoderName << " frame " << inParams.mFrameNumber);
        return frame;
    });
}

} // namespace

FrameFuture VireoDecodeCoordinator::CreateAsyncCPUDecode(const DecodeParams& inParams)
{
    // A decoder that does not exist is passed on as null, which CreateBayeredDecode answers with a
    // failed future.
    return CreateBayeredDecode<AsyncDecodeJob>(inParams, mAsyncDecoder ? &mAsyncDecoder->mDecoder : nullptr);
}

FrameFuture VireoDecodeCoordinator::CreateGPUDecode(const DecodeParams& inParams)
{
    return CreateBayeredDecode<GPUDecodeJob>(inParams, mGpuDecoder ? &mGpuDecoder->mDecoder : nullptr);
}

// Builds a job, admits it to the map and submits it if its identifier was free there. A missing
// decoder, a closed clip or a failed preflight ends in a failed future before the map is touched.
template <class Job>
FrameFuture VireoDecodeCoordinator::CreateBayeredDecode(const DecodeParams& inParams, typename Job::Decoder* inDecoder)
{
    const std::uint64_t frameNumber = inParams.mFrameNumber;
    if (!inDecoder)
    {
        const std::string message = std::string(Job::kNames.mDecoder) + " not available";
        VELA_ASSERT(inDecoder, message);
        return MakeFailedDecode(message + " for frame " + std::to_string(frameNumber), kResultRefused);
    }

    ClipPtr clip = mWeakClip.lock();
    if (!clip)
    {
        VELA_TRACE(kTraceCoordinator, 1, "CreateBayeredDecode: Clip closed, cannot decode frame " << frameNumber);
        return MakeClipClosedDecode();
    }

    // The promise settles decoded with the SDK's result; requested, made from it below, follows
    // once the frame is cached.
    auto [promise, decoded] = RawDecodeJob::FramePromise::Create(mIOExecutor);
    const auto job =
        std::make_shared<Job>(*inDecoder, inParams, std::move(promise), std::move(clip), shared_from_this());
    if (!job->mPreflightOK)
        return MakeFailedDecode("Preflight failed - memory allocation failure", kResultOutOfMemory);
    // The callback and the requester's handle are set before AdmitJob: from then on other threads
    // can find the job in the map and may submit it as a successor.
    job->mCallback = &DecodeCompletionCallback;
    FrameFuture requested = ThenCache(decoded, inParams, Job::kNames.mDecoder, job->GetRefusalMark());
    job->mRequester = requested.GetCancellationHandle();

    const Admission admission = AdmitJob(job);
    if (admission == Admission::Duplicate)
    {
        VELA_TRACE(kTraceCoordinator, 7,
                   "Job already in flight for frame " << frameNumber
                                                      << " (identifier collision) - skipping duplicate submission");
        // This job never entered the map, so refusing it leaves the one in flight as it was.
        job->Refuse("Duplicate job already in flight");
        return decoded;
    }
    // A job that waits behind an aborted one is not submitted here. ProcessCallback or SubmitJob
    // does that once the job before it has left the map.
    if (admission == Admission::SubmitNow)
        SubmitJob(job);

    // SubmitJob may have refused the job already, in which case the failure is handed back
    // directly instead of through the caching step.
    return decoded.HasFailed() ? decoded : requested;
}

/// Scrubbing cancels a frame and asks for it again before the SDK has let go of the aborted job. The new job then
/// waits behind it, in the place of any other that was aborted while it waited there.
VireoDecodeCoordinator::Admission VireoDecodeCoordinator::AdmitJob(const JobPtr& inJob)
{
    std::unique_lock lock(mJobsMutex);
    // An entry that exists is left as it is, and the new job is then weighed against it.
    const auto [entry, inserted] = mJobsByIdentifier.try_emplace(inJob->mIdentifier, inJob);
    if (inserted)
        return Admission::SubmitNow;

    // Only the newest job for the identifier counts. Say A is aborted in the map and B waits
    // behind it: a new C is a duplicate while B is live, but takes B's place once B is aborted
    // too. A stays in the map either way, and never has more than one job waiting.
    RawDecodeJob& inFlight = *entry->second;
    const RawDecodeJob& latest = inFlight.mSuccessor ? *inFlight.mSuccessor : inFlight;
    if (!latest.AbortDecode)
        return Admission::Duplicate;

    const JobPtr displaced = std::exchange(inFlight.mSuccessor, inJob);
    // Released first, so that nothing which the refusal sets off runs under the mutex.
    lock.unlock();
    if (displaced)
        displaced->Refuse("Replaced by an equal request while waiting for an aborted job");
    return Admission::AfterAbortedJob;
}

/// A job that the SDK refuses leaves the map and fails, and its successor gets its turn.
void VireoDecodeCoordinator::SubmitJob(JobPtr inJob)
{
    while (inJob)
    {
        const VireoSDK::DecodeStatus status = TrySubmit(*inJob);
        // From here on the completion callback sees to the job.
        if (status == VireoSDK::kStatusOK)
            return;

        const JobPtr refused = RemoveJob(inJob.get());
        VELA_TRACE(kTraceCoordinator, 1,
                   "Failed to queue " << inJob->mNames.mDecoder << " for frame " << inJob->mFrameNumber
                                      << ", status: " << status);
        inJob->Refuse("Vireo SDK rejected job, status: " + std::to_string(status));
        // RemoveJob has already put the successor in the map, so it can be submitted at once. When
        // the job was not found there, the loop ends.
        inJob = refused ? refused->mSuccessor : nullptr;
    }
}

void VireoDecodeCoordinator::DecodeCompletionCallback(VireoSDK::AsyncDecompressJob* inJob,
                                                      VireoSDK::DecodeStatus inStatus)
{
    VELA_TRACE(kTraceCoordinator, 8,
               "Vireo SDK callback invoked for frame " << inJob->mFrameNumber << ", status: " << inStatus);
    // Only queues the job with its status; the map and the promise are left to ProcessCallback.
    static_cast<RawDecodeJob*>(inJob)->mCoordinator->mCompletionConsumer->Add({inJob, inStatus});
}

void VireoDecodeCoordinator::ProcessCallback(RawDecodeJob& ioJob, VireoSDK::DecodeStatus inStatus)
{
    tracerecorder::AddBlockEnd(kDecodeBlockSink, ioJob.mTraceBlockId);

    // Out of the map first: whoever gets the frame may ask for it again at once.
    const JobPtr removed = RemoveJob(&ioJob);

    // A good status without a frame counts as a failure too, so the message may then carry the OK
    // status.
    if (inStatus == VireoSDK::kStatusOK && ioJob.mFrame)
    {
        VELA_TRACE(kTraceCoordinator, 9, "ProcessCallback: Decode succeeded for frame " << ioJob.mFrameNumber);
        ioJob.mPromise.SetValue(std::move(ioJob.mFrame));
    }
    else
    {
        VELA_TRACE(kTraceCoordinator, 1,
                   "ProcessCallback: Decode failed for frame " << ioJob.mFrameNumber << " with status: " << inStatus);
        ioJob.mPromise.SetException(MakeDecodeFailure(inStatus));
    }

    // Comes last, when the finished job's promise is settled. The reference in removed has kept
    // the job alive up to here.
    if (removed)
        SubmitJob(removed->mSuccessor);
}

/// Hands the map's reference to the caller. A successor takes the job's place, and is the caller's to submit.
VireoDecodeCoordinator::JobPtr VireoDecodeCoordinator::RemoveJob(const RawDecodeJob* inJob)
{
    const std::lock_guard lock(mJobsMutex);
    const auto it = mJobsByIdentifier.find(inJob->mIdentifier);
    if (it == mJobsByIdentifier.end())
    {
        const std::string identifier = inJob->mIdentifier.AsString();
        VELA_ASSERT(it != mJobsByIdentifier.end(),
                    "RemoveJob called for job not in tracking map, identifier: " + identifier);
        VELA_TRACE(kTraceCoordinator, 1, "RemoveJob: Job not found in map, identifier: " << identifier);
        return nullptr;
    }
    // The same identifier may stand for another job, whose entry must not be taken out on behalf
    // of this one.
    if (it->second.get() != inJob)
    {
        VELA_ASSERT(it->second.get() == inJob,
                    "RemoveJob: Job pointer mismatch! Map contains different job for identifier: " +
                        inJob->mIdentifier.AsString());
        return nullptr;
    }

    // With B waiting behind A, the entry becomes B and A is returned. The successor is copied and
    // not moved, as the callers read it from the removed job.
    JobPtr removed = std::exchange(it->second, inJob->mSuccessor);
    // An entry must never stay behind empty, because AdmitJob dereferences whatever it finds under
    // the identifier.
    if (!it->second)
        mJobsByIdentifier.erase(it);
    return removed;
}

} // namespace Kestrel
