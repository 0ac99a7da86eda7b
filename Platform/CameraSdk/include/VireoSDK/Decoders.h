#pragma once

#include "VireoSDK/Clip.h"

#include <atomic>

namespace VireoSDK {

/// Asks a decoder for the undeveloped sensor data of one frame. The caller keeps the job, its clip and its buffer
/// alive until the callback, and may destroy them from the moment it is entered.
struct AsyncDecompressJob
{
    using Callback = void (*)(AsyncDecompressJob* inJob, DecodeStatus inStatus);

    std::uint32_t mStructVersion = 1;
    std::uint32_t mStructSize = 88;
    const Clip* mClip = nullptr;
    std::uint64_t mVideoTrack = 0;
    std::uint64_t mFrameNumber = 0;
    SdkDecodeMode mMode = {};
    std::atomic<std::uint8_t> AbortDecode = 0; ///< Any thread may set it to 1; the job then ends as kStatusAborted.
    void* mOutputBuffer = nullptr;
    std::uint64_t mOutputSize = 0;
    Callback mCallback = nullptr;
    std::uint64_t mReserved[3] = {};
};
static_assert(sizeof(AsyncDecompressJob) == 88);

/// What the two decoders have in common.
class Decoder
{
public:
    /// Bytes that the job's clip and mode give; 0 when they are not valid.
    static std::uint64_t GetOutputBufferSize(const AsyncDecompressJob& inJob);

    /// kStatusOK promises exactly one callback, on a decoder thread; any other status, none. Any thread may submit.
    /// Fault sites "sdk.submit" and, on the decoder thread before the abort flag is read, "sdk.decompress".
    DecodeStatus Submit(AsyncDecompressJob& ioJob);

    /// Waits for the accepted jobs and for the threads. Not to be called from a callback.
    void Close();

protected:
    Decoder();
    ~Decoder();

    /// Fault site "sdk.open-decoder".
    Status Start(std::size_t inThreads);

private:
    struct Implementation;
    std::unique_ptr<Implementation> mImplementation;
};

class AsyncDecoder : public Decoder
{
public:
    static std::size_t GetThreadsAvailable();
    Status Open(std::size_t inThreads);
};

/// There is no GPU here: it works on CPU threads.
class GpuDecoder : public Decoder
{
public:
    /// kStatusOK when the GPU can decode the clip. Fault site "sdk.gpu-query".
    static Status IsClipSupported(const Clip& inClip);
    Status Open();
};

} // namespace VireoSDK
