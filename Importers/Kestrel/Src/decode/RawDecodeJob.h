#pragma once

#include "DecodeParams.h"
#include "ThreadSafeClip.h"
#include "VireoSDK/Decoders.h"

#include <atomic>

namespace Kestrel {

class VireoDecodeCoordinator;

/// The names under which a raw road appears in messages and in the trace recorder.
struct RawRoadNames
{
    std::string_view mDecoder;
    std::string_view mPreflight;
    std::string_view mTraceBlock;
};

/// One raw frame on its way through an SDK decoder, which writes straight into the host frame's memory.
/// The SDK holds only a plain pointer: the coordinator's map owns the job until its completion has been processed.
class RawDecodeJob : public VireoSDK::AsyncDecompressJob
{
public:
    using FramePromise = velacore::async::Promise<HC::VideoFrameRef>;

    /// Set before the job's promise fails as refused. The caching step that follows the promise may run after the
    /// job has gone, so it holds this and not the job.
    using RefusalMark = std::shared_ptr<const std::atomic<bool>>;

    virtual ~RawDecodeJob() = default;
    virtual VireoSDK::DecodeStatus SubmitToDecoder() = 0;

    /// Fails the job, which has not reached the decoder (or which the decoder did not take): nothing of it is cached.
    void Refuse(const std::string& inMessage) const;
    RefusalMark GetRefusalMark() const { return mRefused; }

    const RawRoadNames& mNames;
    const std::shared_ptr<VireoDecodeCoordinator> mCoordinator;
    const ClipPtr mClipRef;
    const FramePromise mPromise;
    const RequestIdentifier mIdentifier;
    HC::VideoFrameRef mFrame;
    std::uint64_t mTraceBlockId = 0;
    bool mPreflightOK = false;

    /// Expires when the one who asked for the frame has let go of its future. Set before the job is shared.
    velacore::async::CancellationHandle mRequester;

    /// An equal request that came after this one was aborted, and waits for it to end. Under the map's mutex.
    std::shared_ptr<RawDecodeJob> mSuccessor;

protected:
    RawDecodeJob(const RawRoadNames& inNames, const DecodeParams& inParams, FramePromise inPromise, ClipPtr inClip,
                 std::shared_ptr<VireoDecodeCoordinator> inCoordinator);

    /// Makes the frame, writes its header and points the job at the memory behind it.
    bool Preflight(const DecodeParams& inParams, std::uint64_t inOutputSize);

private:
    const std::shared_ptr<std::atomic<bool>> mRefused = std::make_shared<std::atomic<bool>>(false);
};

template <class SdkDecoder, const RawRoadNames& Names>
class DecoderJob final : public RawDecodeJob
{
public:
    using Decoder = SdkDecoder;
    static constexpr const RawRoadNames& kNames = Names;

    /// The decoder is the coordinator's, and so outlives the job.
    DecoderJob(Decoder& ioDecoder, const DecodeParams& inParams, FramePromise inPromise, ClipPtr inClip,
               std::shared_ptr<VireoDecodeCoordinator> inCoordinator)
        : RawDecodeJob(Names, inParams, std::move(inPromise), std::move(inClip), std::move(inCoordinator)),
          mDecoder(ioDecoder)
    {
        mPreflightOK = Preflight(inParams, Decoder::GetOutputBufferSize(*this));
    }

    VireoSDK::DecodeStatus SubmitToDecoder() override { return mDecoder.Submit(*this); }

private:
    Decoder& mDecoder;
};

inline constexpr RawRoadNames kAsyncRoadNames{"Async CPU decoder", "async CPU", "AsyncCPUDecode"};
inline constexpr RawRoadNames kGPURoadNames{"GPU decoder", "GPU", "GPUDecode"};

using AsyncDecodeJob = DecoderJob<VireoSDK::AsyncDecoder, kAsyncRoadNames>;
using GPUDecodeJob = DecoderJob<VireoSDK::GpuDecoder, kGPURoadNames>;

} // namespace Kestrel
