/*
 * Sets up the decoders for one clip, sends each request down the legacy, GPU or async CPU road,
 * and flags raw jobs that are to stop. Creation goes in steps, because the completion consumer
 * needs a weak pointer to an object that a shared pointer already owns, and it is in place before
 * a decoder opens. Completions pass through that consumer in batches and are processed one after
 * another. The map of jobs is shared between threads, so the aborts read it under its mutex; they
 * only set flags, and a job still leaves through its completion.
 */
#include "VireoDecodeCoordinator.h"

#include "DecodeRoads.h"

namespace Kestrel {
namespace {

const char* Availability(bool inAvailable)
{
    return inAvailable ? "available" : "unavailable";
}

void SetAbortFlag(RawDecodeJob& ioJob)
{
    ioJob.AbortDecode = 1;
    if (ioJob.mSuccessor)
        ioJob.mSuccessor->AbortDecode = 1;
}

} // namespace

std::shared_ptr<VireoDecodeCoordinator> VireoDecodeCoordinator::Create(const ClipPtr& inClip, bool inUseGPUDecoder)
{
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<VireoDecodeCoordinator> coordinator(new VireoDecodeCoordinator(inClip, inUseGPUDecoder));
    // Cannot move into the constructor: weak_from_this gives an empty pointer until the shared
    // pointer above exists, and the consumer would then discard its batches.
    coordinator->PostSharedPtrInit();
    coordinator->InitializeDecoders();
    return coordinator;
}

VireoDecodeCoordinator::VireoDecodeCoordinator(const ClipPtr& inClip, bool inUseGPUDecoder)
    : mWeakClip(inClip), mUseGPUDecoder(inUseGPUDecoder), mCPUExecutor(velacore::threads::GetCPUBoundExecutor()),
      mIOExecutor(velacore::threads::GetIOBoundExecutor())
{
}

VireoDecodeCoordinator::~VireoDecodeCoordinator()
{
    VELA_TRACE(kTraceCoordinator, 6, "Destructor: Coordinator being destroyed");
    const std::lock_guard lock(mJobsMutex);
}

void VireoDecodeCoordinator::PostSharedPtrInit()
{
    // The pointer is weak because the coordinator owns the consumer and the consumer owns this
    // callback; a strong one would close a circle and nothing would be freed.
    const auto processBatch = [weakSelf = weak_from_this()](const std::vector<Completion>& inBatch) {
        // Held for the whole batch, since removing a job may drop the last of the other references.
        const auto self = weakSelf.lock();
        if (!self)
        {
            VELA_TRACE(kTraceCoordinator, 6,
                       "Consumer callback fired but coordinator is gone - " << inBatch.size() << " jobs discarded");
            return;
        }
        // The SDK hands back its own base type. The cast is right only as long as nothing but a
        // RawDecodeJob is submitted to these decoders.
        for (const auto& [job, status] : inBatch)
            self->ProcessCallback(*static_cast<RawDecodeJob*>(job), status);
    };
    mCompletionConsumer.emplace(velacore::threads::CreateSerialExecutor(), processBatch);
}

void VireoDecodeCoordinator::InitializeDecoders()
{
    InitializeAsyncDecoder();
    InitializeGPUDecoder();
    VELA_TRACE(kTraceCoordinator, 6,
               "InitializeDecoders: Complete. AsyncDecoder=" << Availability(mAsyncDecoder != nullptr)
                                                             << ", GPUDecoder="
                                                             << Availability(mGpuDecoder != nullptr));
}

void VireoDecodeCoordinator::InitializeAsyncDecoder()
{
    // A decoder that does not open is no reason to fail creation: the error is logged and the
    // pointer goes back to null, so that null means there is no such decoder. The GPU decoder is
    // handled in the same way.
    try
    {
        mAsyncDecoder = std::make_unique<AsyncDecoderWrapper>();
        const std::size_t threads = VireoSDK::AsyncDecoder::GetThreadsAvailable();
        mAsyncDecoder->mDecoder.Open(threads);
        VELA_TRACE(kTraceCoordinator, 6, "Initialized VireoSDK::AsyncDecoder with " << threads << " threads");
    }
    catch (const std::exception& exception)
    {
        velacore::logging::LogException(exception, "Kestrel::VireoDecodeCoordinator::InitializeAsyncDecoder");
        VELA_TRACE(kTraceCoordinator, 1, "Failed to initialize async decoder: " << exception.what());
        mAsyncDecoder.reset();
    }
}

void VireoDecodeCoordinator::InitializeGPUDecoder()
{
    // Without acceleration the pointer simply stays null, and this counts as no error.
    if (!HC::IsGPUAccelerationAvailable())
    {
        VELA_TRACE(kTraceCoordinator, 5,
                   "InitializeGPUDecoder: GPU acceleration not available, skipping GPU decoder initialization");
        return;
    }
    try
    {
        mGpuDecoder = std::make_unique<GpuDecoderWrapper>();
        mGpuDecoder->mDecoder.Open();
        VELA_TRACE(kTraceCoordinator, 6, "InitializeGPUDecoder: Initialized VireoSDK::GpuDecoder SUCCESSFULLY");
    }
    catch (const std::exception& exception)
    {
        velacore::logging::LogException(exception, "Kestrel::VireoDecodeCoordinator::InitializeGPUDecoder");
        VELA_TRACE(kTraceCoordinator, 1,
                   "InitializeGPUDecoder: EXCEPTION - Failed to initialize GPU decoder: " << exception.what());
        mGpuDecoder.reset();
    }
}

FrameFuture VireoDecodeCoordinator::CreateDecodeFuture(const DecodeParams& inParams)
{
    // The pixel format decides first: a request for anything but a Bayered format takes the legacy
    // road, even when the GPU decoder was asked for.
    if (!IsBayeredPixelFormat(inParams.mPixelFormat))
    {
        VELA_TRACE(kTraceCoordinator, 7, "Creating legacy CPU decode future for frame " << inParams.mFrameNumber);
        return CreateLegacyCPUDecode(inParams);
    }
    // This asks for the choice made at creation, not whether the GPU decoder opened.
    if (UsesGPUDecoder())
    {
        VELA_TRACE(kTraceCoordinator, 7, "Creating GPU decode future for frame " << inParams.mFrameNumber);
        return CreateGPUDecode(inParams);
    }
    VELA_TRACE(kTraceCoordinator, 7, "Creating async CPU decode future for frame " << inParams.mFrameNumber);
    return CreateAsyncCPUDecode(inParams);
}

void VireoDecodeCoordinator::AbortRequest(const RequestIdentifier& inIdentifier)
{
    std::unique_lock lock(mJobsMutex);
    // No entry means that the job has already left the map, or that the request never had a raw
    // job, as with a legacy decode.
    const auto entry = mJobsByIdentifier.find(inIdentifier);
    if (entry == mJobsByIdentifier.end())
        return;

    // Once a job has left the map, an equal request of somebody else's may take its identifier: that one goes on.
    bool aborted = false;
    // The map holds only the first job of an identifier; equal requests that wait for it hang on
    // it as successors. If the first requester has let go and the second still waits, only the
    // first job is flagged.
    for (RawDecodeJob* job = entry->second.get(); job; job = job->mSuccessor.get())
    {
        if (job->mRequester.expired())
        {
            job->AbortDecode = 1;
            aborted = true;
        }
    }
    // Read while the lock is held: after the unlock another thread may remove the entry, and the
    // job with it.
    const std::uint64_t frameNumber = entry->second->mFrameNumber;
    lock.unlock();

    if (aborted)
        VELA_TRACE(kTraceCoordinator, 9, "Set AbortDecode flag for frame " << frameNumber);
}

void VireoDecodeCoordinator::AbortAllRequests()
{
    // Unlike AbortRequest, this does not ask whether somebody still waits for the frame. The lock
    // keeps jobs from joining or leaving the map during the walk.
    const std::lock_guard lock(mJobsMutex);
    for (const auto& [identifier, job] : mJobsByIdentifier)
        SetAbortFlag(*job);
}

} // namespace Kestrel
