/*
 * Decodes frames of a clip into buffers that the caller supplies, on a thread pool shared by the
 * jobs of one decoder. Start sets a thread count, Submit checks a job and posts it, and a pool
 * thread then reads the frame in steps and reports through the job's callback. Thread count and
 * pool are guarded by one mutex, while the decoding itself runs without it. Submit is refused
 * until Start has succeeded and again once Close has begun.
 */
#include "VireoSDK/Decoders.h"

#include "Binning.h"
#include "ClipImplementation.h"
#include "Sensor.h"

#include "velacore/FaultInjection.h"
#include "velacore/Threads.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace VireoSDK {

using velacore::debug::ShouldFail;

namespace {

/// The abort flag is read this often.
constexpr int kRowsPerStep = 64;

Exposure GetExposure(const AsyncDecompressJob& inJob)
{
    return {inJob.mClip->GetImplementation().mFile, inJob.mVideoTrack, inJob.mFrameNumber};
}

/// Rows of a smaller sensor with the same filter pattern.
bool ReadReducedRows(const Exposure& inExposure, int inDivisor, Rows inRows, std::byte* outSamples)
{
    // Each thread keeps its own, so jobs that run at once share no state and the object is reused
    // from step to step.
    thread_local Binner sBinner;
    const int width = inExposure.GetWidth() / inDivisor;
    if (!sBinner.Read(inExposure, inDivisor, inRows))
        return false;
    for (int row = inRows.mFirst; row < inRows.mEnd; ++row)
    {
        const PixelRow means = sBinner.Bin(row);
        const float* const channels[] = {means.mRed, means.mGreen, means.mBlue};
        for (int column = 0; column < width; ++column, outSamples += sizeof(SensorSample))
        {
            // The channel is chosen by the reduced column and row, so the means are laid out in a
            // filter mosaic again. The cast drops the fraction.
            const auto sample = static_cast<SensorSample>(channels[GetFilterChannel(column, row)][column]);
            std::memcpy(outSamples, &sample, sizeof sample);
        }
    }
    return true;
}

DecodeStatus Decompress(const AsyncDecompressJob& inJob)
{
    if (ShouldFail("sdk.decompress"))
        return kStatusDecodeFailed;

    const Exposure exposure = GetExposure(inJob);
    if (const Status status = exposure.Check(); status != kStatusOK)
        return status;

    const int divisor = GetDivisor(inJob.mMode);
    const int height = exposure.GetHeight() / divisor;
    const std::size_t rowBytes = sizeof(SensorSample) * (exposure.GetWidth() / divisor);
    // A height of 1080 takes 17 steps, the last from row 1024 with 56 rows. An abort is noticed
    // only between steps, and rows already written stay in the buffer.
    for (int row = 0; row < height; row += kRowsPerStep)
    {
        if (inJob.AbortDecode)
            return kStatusAborted;
        const Rows rows = Rows{row, row + kRowsPerStep}.LimitTo(height);
        std::byte* target = static_cast<std::byte*>(inJob.mOutputBuffer) + row * rowBytes;
        const bool read = divisor == 1 ? exposure.ReadRows(row, rows.GetCount(), target)
                                       : ReadReducedRows(exposure, divisor, rows, target);
        if (!read)
            return kStatusReadFailed;
    }
    return kStatusOK;
}

void Run(AsyncDecompressJob& ioJob)
{
    DecodeStatus status = kStatusOK;
    try
    {
        status = Decompress(ioJob);
    }
    catch (...)
    {
        status = kStatusDecodeFailed;
    }
    // Outside the try, so that a throwing callback is not called a second time. The job is not
    // touched afterwards.
    ioJob.mCallback(&ioJob, status);
}

DecodeStatus Check(const AsyncDecompressJob& inJob)
{
    // The null tests come first because the later checks go through the clip. A divisor of 0 marks
    // a mode that cannot be decoded.
    if (!inJob.mClip || !inJob.mCallback || !inJob.mOutputBuffer || GetDivisor(inJob.mMode) == 0)
        return kStatusInvalidArgument;
    if (!inJob.mClip->GetImplementation().IsLoaded())
        return kStatusNotLoaded;
    if (inJob.mVideoTrack >= inJob.mClip->GetVideoTrackCount() || inJob.mFrameNumber >= inJob.mClip->GetFrameCount())
        return kStatusOutOfRange;
    return inJob.mOutputSize == Decoder::GetOutputBufferSize(inJob) ? kStatusOK : kStatusWrongBufferSize;
}

} // namespace

struct Decoder::Implementation
{
    std::mutex mMutex;
    std::size_t mThreads = 0; ///< 0 while the decoder is not open.
    /// Made for the first job: a decoder is opened for every clip, and most are never used.
    std::unique_ptr<asio::thread_pool> mPool;
};

Decoder::Decoder() : mImplementation(std::make_unique<Implementation>()) {}

Decoder::~Decoder()
{
    Close();
}

std::uint64_t Decoder::GetOutputBufferSize(const AsyncDecompressJob& inJob)
{
    const int divisor = GetDivisor(inJob.mMode);
    if (!inJob.mClip || divisor == 0)
        return 0;
    // Each division drops its remainder, as in Decompress: at a divisor of 4, a width of 4098
    // gives 1024 columns. Submit accepts only exactly this size.
    return (inJob.mClip->GetWidth() / divisor) * (inJob.mClip->GetHeight() / divisor) * sizeof(SensorSample);
}

Status Decoder::Start(std::size_t inThreads)
{
    if (inThreads == 0)
        return kStatusInvalidArgument;
    if (ShouldFail("sdk.open-decoder"))
        return kStatusDecoderUnavailable;
    const std::lock_guard lock(mImplementation->mMutex);
    // A pool that already exists keeps its threads; the new count serves the next one made after
    // Close.
    mImplementation->mThreads = inThreads;
    return kStatusOK;
}

DecodeStatus Decoder::Submit(AsyncDecompressJob& ioJob)
{
    if (ShouldFail("sdk.submit"))
        return kStatusDecoderUnavailable;
    if (const DecodeStatus status = Check(ioJob); status != kStatusOK)
        return status;

    Implementation& decoder = *mImplementation;
    const std::lock_guard lock(decoder.mMutex);
    if (decoder.mThreads == 0)
        return kStatusDecoderUnavailable;
    if (!decoder.mPool)
        decoder.mPool = std::make_unique<asio::thread_pool>(decoder.mThreads);
    // Only the pointer is kept, so the job, its clip and its buffer must live until the callback,
    // which may come before Submit returns. A refused job gets no callback.
    asio::post(*decoder.mPool, [job = &ioJob] { Run(*job); });
    return kStatusOK;
}

void Decoder::Close()
{
    std::unique_lock lock(mImplementation->mMutex);
    mImplementation->mThreads = 0;
    const std::unique_ptr<asio::thread_pool> pool = std::move(mImplementation->mPool);
    // Released before the join, which waits for the posted jobs: a callback that calls Submit
    // would otherwise block on the mutex and the join would never end.
    lock.unlock();
    if (pool)
        pool->join();
}

std::size_t AsyncDecoder::GetThreadsAvailable()
{
    return velacore::threads::CountUsableCores();
}

Status AsyncDecoder::Open(std::size_t inThreads)
{
    return Start(inThreads);
}

Status GpuDecoder::IsClipSupported(const Clip& inClip)
{
    if (!inClip.GetImplementation().IsLoaded())
        return kStatusNotLoaded;
    const bool refused = ShouldFail("sdk.gpu-query") || inClip.GetMetadataInt(Keys::kCpuOnly) != 0;
    return refused ? kStatusDecoderUnavailable : kStatusOK;
}

Status GpuDecoder::Open()
{
    // Jobs run on the same kind of processor thread pool as in AsyncDecoder, with one thread for
    // each usable core.
    return Start(AsyncDecoder::GetThreadsAvailable());
}

} // namespace VireoSDK
