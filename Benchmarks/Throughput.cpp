// Frames through the asynchronous entry into the cache, against the SDK called directly with as many threads: raw and
// developed at full size, and developed at half size.

#include "Subject.h"

#include "Host/Playback.h"
#include "VireoSDK/Decoders.h"
#include "velacore/Threads.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <semaphore>
#include <thread>

namespace {

constexpr std::uint32_t kRawLoops = 100;
/// A half-size frame is a quarter of the work, so a pass of them plays the clip four times as often.
constexpr std::uint32_t kHalfSizeLoops = 4 * kDevelopedLoops;

/// Clips lay each track on a page. A buffer on one too is the best case for the copy from the file cache; the plug-in's
/// frames cannot have it, as their header comes first.
constexpr std::align_val_t kPageAlignment{4096};

/// Called once for each frame that is done, from any thread.
using FrameDone = std::function<void()>;
using Player = std::function<void(std::uint32_t inLoops, const FrameDone& inFrameDone)>;

/// Times the clip's loops in steady work: within one run, after a quarter as many again that bring every buffer into
/// memory and every thread to work. A run that stopped between the two would give its memory back, as a playback
/// does when it ends, and the next would start again from nothing.
void Measure(benchmark::State& ioState, std::uint32_t inLoops, const Player& inPlay)
{
    using Clock = std::chrono::steady_clock;
    const std::uint64_t warmUpFrames = std::uint64_t{inLoops / 4} * GetSubject().mClip.GetFrameCount();
    for ([[maybe_unused]] auto pass : ioState)
    {
        std::atomic<std::uint64_t> done{0};
        std::atomic<Clock::time_point> start{};
        inPlay(inLoops / 4 + inLoops, [&] {
            if (++done == warmUpFrames)
                start = Clock::now();
        });
        ioState.SetIterationTime(std::chrono::duration<double>(Clock::now() - start.load()).count());
    }
    ioState.SetItemsProcessed(ioState.iterations() * inLoops * GetSubject().mClip.GetFrameCount());
}

auto PlayThroughPlugin(CvPixelFormat inFormat, std::uint32_t inScale = 1)
{
    return [inFormat, inScale](std::uint32_t inLoops, const FrameDone& inFrameDone) {
        Host::Play(GetSubject().mClip, {.mPixelFormat = inFormat, .mScale = inScale, .mLoops = inLoops},
                   [&](const HC::VideoFrameRef&) { inFrameDone(); });
    };
}

struct PageFree
{
    void operator()(std::byte* inBytes) const { ::operator delete[](inBytes, kPageAlignment); }
};

struct BareRawJob : VireoSDK::AsyncDecompressJob
{
    std::unique_ptr<std::byte[], PageFree> mBuffer;
    std::binary_semaphore mIdle{1};
    const FrameDone* mFrameDone = nullptr;

    BareRawJob()
    {
        mClip = &GetSubject().mBareClip;
        mMode = SdkDecodeMode::FullPremium;
        mOutputSize = VireoSDK::AsyncDecoder::GetOutputBufferSize(*this);
        mBuffer.reset(static_cast<std::byte*>(::operator new[](mOutputSize, kPageAlignment)));
        mOutputBuffer = mBuffer.get();
        mCallback = [](AsyncDecompressJob* inJob, VireoSDK::DecodeStatus inStatus) {
            if (inStatus != VireoSDK::kStatusOK)
                std::terminate();
            auto& job = *static_cast<BareRawJob*>(inJob);
            (*job.mFrameDone)();
            job.mIdle.release();
        };
    }
};

void RawFramesBare(benchmark::State& ioState)
{
    const std::size_t threads = VireoSDK::AsyncDecoder::GetThreadsAvailable();
    const std::uint64_t frames = GetSubject().mBareClip.GetFrameCount();
    std::vector<BareRawJob> jobs(2 * threads); // One in work and one waiting, as in a playback.

    Measure(ioState, kRawLoops, [&](std::uint32_t inLoops, const FrameDone& inFrameDone) {
        VireoSDK::AsyncDecoder decoder;
        decoder.Open(threads);
        for (std::uint64_t position = 0; position < inLoops * frames; ++position)
        {
            BareRawJob& job = jobs[position % jobs.size()];
            job.mIdle.acquire();
            job.mFrameNumber = position % frames;
            job.mFrameDone = &inFrameDone;
            VELA_THROW_IF(decoder.Submit(job) != VireoSDK::kStatusOK, "The bare decoder refused a job");
        }
        decoder.Close();
    });
}

void RawFrames(benchmark::State& ioState)
{
    Measure(ioState, kRawLoops, PlayThroughPlugin(CvPixelFormat::RawCPU));
}

/// Each thread decodes the next frame that none has taken.
void DevelopBare(benchmark::State& ioState, std::uint32_t inLoopsPerPass, SdkDecodeMode inMode, std::uint64_t inDivisor)
{
    std::vector developers(velacore::threads::CountUsableCores(), BareDeveloper(inMode, inDivisor));
    const std::uint64_t frames = GetSubject().mBareClip.GetFrameCount();

    Measure(ioState, inLoopsPerPass, [&](std::uint32_t inLoops, const FrameDone& inFrameDone) {
        std::atomic<std::uint64_t> next{0};
        std::vector<std::jthread> threads;
        for (BareDeveloper& developer : developers)
            threads.emplace_back([&] {
                for (std::uint64_t position = next++; position < inLoops * frames; position = next++)
                {
                    developer.Develop(position);
                    inFrameDone();
                }
            });
    });
}

void DevelopedFramesBare(benchmark::State& ioState)
{
    DevelopBare(ioState, kDevelopedLoops, SdkDecodeMode::FullPremium, 1);
}

/// The mode that the plug-in asks for at half size.
void HalfSizeFramesBare(benchmark::State& ioState)
{
    DevelopBare(ioState, kHalfSizeLoops, SdkDecodeMode::HalfGood, 2);
}

void HalfSizeFrames(benchmark::State& ioState)
{
    Measure(ioState, kHalfSizeLoops, PlayThroughPlugin(CvPixelFormat::BGRX8u, 2));
}

void DevelopedFrames(benchmark::State& ioState)
{
    Measure(ioState, kDevelopedLoops, PlayThroughPlugin(CvPixelFormat::BGRX8u));
}

void OnePass(benchmark::internal::Benchmark* ioBenchmark)
{
    ioBenchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(RawFramesBare)->Apply(OnePass);
BENCHMARK(RawFrames)->Apply(OnePass);
BENCHMARK(DevelopedFramesBare)->Apply(OnePass);
BENCHMARK(DevelopedFrames)->Apply(OnePass);
BENCHMARK(HalfSizeFramesBare)->Apply(OnePass);
BENCHMARK(HalfSizeFrames)->Apply(OnePass);

} // namespace
