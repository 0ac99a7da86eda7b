// What the memory lets a developed frame cost at the least: the bytes that it has to move, at the speed of a copy.

#include "Subject.h"

#include "velacore/Threads.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>

namespace {

constexpr std::size_t kSensorBytesPerPixel = 2;
constexpr std::size_t kDevelopedBytesPerPixel = 4;

/// Read and written: the sensor data in, the SDK's output, and the one copy of that into the host's frame.
std::size_t GetBytesMovedPerFrame(const VireoSDK::Clip& inClip)
{
    const std::size_t pixels = inClip.GetWidth() * inClip.GetHeight();
    return pixels * (kSensorBytesPerPixel + kDevelopedBytesPerPixel + 2 * kDevelopedBytesPerPixel);
}

/// Moves as many bytes as a pass of the developed frames does, by copies on every core: a copy moves each byte twice.
void DevelopedFramesAtTheMemorysLimit(benchmark::State& ioState)
{
    const VireoSDK::Clip& clip = GetSubject().mBareClip;
    const std::size_t frames = kDevelopedLoops * clip.GetFrameCount();
    const std::size_t copyBytes = GetBytesMovedPerFrame(clip) / 2;

    const unsigned workers = velacore::threads::CountUsableCores();
    std::vector<std::vector<std::byte>> sources(workers, std::vector<std::byte>(copyBytes, std::byte{1}));
    std::vector<std::vector<std::byte>> targets(workers, std::vector<std::byte>(copyBytes));

    const auto pass = [&] {
        std::atomic<std::size_t> next{0};
        std::vector<std::jthread> threads;
        for (unsigned worker = 0; worker < workers; ++worker)
            threads.emplace_back([&, worker] {
                for (std::size_t frame = next++; frame < frames; frame = next++)
                {
                    std::memcpy(targets[worker].data(), sources[worker].data(), copyBytes);
                    benchmark::ClobberMemory();
                }
            });
    };
    pass();
    for ([[maybe_unused]] auto iteration : ioState)
        pass();
    ioState.SetBytesProcessed(static_cast<std::int64_t>(ioState.iterations() * frames * 2 * copyBytes));
    ioState.SetItemsProcessed(static_cast<std::int64_t>(ioState.iterations() * frames));
}

BENCHMARK(DevelopedFramesAtTheMemorysLimit)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
