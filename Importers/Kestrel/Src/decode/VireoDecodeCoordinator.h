#pragma once

#include "RawDecodeJob.h"
#include "velacore/SingleThreadedConsumer.h"

#include <unordered_map>

namespace Kestrel {

/// Owns an SDK decoder, and closes it before it goes.
template <class Decoder>
struct DecoderWrapper
{
    Decoder mDecoder;

    ~DecoderWrapper() { mDecoder.Close(); }
};
using AsyncDecoderWrapper = DecoderWrapper<VireoSDK::AsyncDecoder>;
using GpuDecoderWrapper = DecoderWrapper<VireoSDK::GpuDecoder>;

/// Schedules the decodes of one clip. Every operation may be called on any thread.
///
/// It does not keep the clip alive, but each raw job keeps the coordinator alive, so the decoders close only after
/// their last job. SDK threads never own it: the thread that closes the decoders is never one of theirs.
class VireoDecodeCoordinator : public std::enable_shared_from_this<VireoDecodeCoordinator>
{
public:
    static std::shared_ptr<VireoDecodeCoordinator> Create(const ClipPtr& inClip, bool inUseGPUDecoder);
    ~VireoDecodeCoordinator();

    /// A frame that the future delivers is already in the host's cache. A refusal is a failed future.
    FrameFuture CreateDecodeFuture(const DecodeParams& inParams);

    /// Both only flag raw jobs, which still end through their completion. Legacy decodes are out of their reach.
    /// A request's abort spares the jobs of that identifier whose requesters still wait for their frames.
    void AbortRequest(const RequestIdentifier& inIdentifier);
    void AbortAllRequests();

    bool UsesGPUDecoder() const { return mUseGPUDecoder; }

private:
    using JobPtr = std::shared_ptr<RawDecodeJob>;
    using Completion = std::pair<VireoSDK::AsyncDecompressJob*, VireoSDK::DecodeStatus>;

    enum class Admission
    {
        SubmitNow,
        AfterAbortedJob,
        Duplicate,
    };

    VireoDecodeCoordinator(const ClipPtr& inClip, bool inUseGPUDecoder);
    void PostSharedPtrInit();
    void InitializeDecoders();
    void InitializeAsyncDecoder();
    void InitializeGPUDecoder();

    // LegacyDecode.cpp
    FrameFuture CreateLegacyCPUDecode(const DecodeParams& inParams);

    // RawDecode.cpp
    FrameFuture CreateAsyncCPUDecode(const DecodeParams& inParams);
    FrameFuture CreateGPUDecode(const DecodeParams& inParams);
    template <class Job>
    FrameFuture CreateBayeredDecode(const DecodeParams& inParams, typename Job::Decoder* inDecoder);
    Admission AdmitJob(const JobPtr& inJob);
    void SubmitJob(JobPtr inJob);
    static void DecodeCompletionCallback(VireoSDK::AsyncDecompressJob* inJob, VireoSDK::DecodeStatus inStatus);
    void ProcessCallback(RawDecodeJob& ioJob, VireoSDK::DecodeStatus inStatus);
    [[nodiscard]] JobPtr RemoveJob(const RawDecodeJob* inJob);

    const std::weak_ptr<const ClipWithPath> mWeakClip;
    std::unique_ptr<AsyncDecoderWrapper> mAsyncDecoder;
    std::unique_ptr<GpuDecoderWrapper> mGpuDecoder;
    const bool mUseGPUDecoder;
    const velacore::threads::AsyncExecutorPtr mCPUExecutor;
    const velacore::threads::AsyncExecutorPtr mIOExecutor;
    std::optional<velacore::async::SingleThreadedConsumer<Completion>> mCompletionConsumer;

    std::mutex mJobsMutex; ///< Never held across an SDK call or the completion of a future.
    std::unordered_map<RequestIdentifier, JobPtr> mJobsByIdentifier;
};

} // namespace Kestrel
