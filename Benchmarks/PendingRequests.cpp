// What a request costs the host's thread must not depend on how many are pending.

#include "Subject.h"

#include "Host/AsyncImporter.h"
#include "velacore/Threads.h"

#include <benchmark/benchmark.h>

#include <latch>
#include <thread>

namespace {

/// Keeps every worker of the CPU-bound pool busy while it lives.
class HeldWorkers
{
public:
    HeldWorkers()
    {
        for (unsigned worker = 0; worker < velacore::threads::CountUsableCores(); ++worker)
            velacore::threads::GetCPUBoundExecutor()->Post([this] { mRelease.wait(); });
    }

    ~HeldWorkers()
    {
        mRelease.count_down();
        velacore::threads::WaitUntilIdle();
    }

private:
    std::latch mRelease{1};
};

/// Each turn initiates a new request and cancels one: that same one, or the oldest, whose memory has gone cold.
void Measure(benchmark::State& ioState, bool inCancelOldest)
{
    const HeldWorkers held;
    const Host::AsyncImporter importer(GetSubject().mClip);
    Host::FrameRequest next = GetSubject().mClip.MakeRequest(0);
    Host::FrameRequest oldest = next;
    for (; next.mRequestValue < ioState.range(0); ++next.mRequestValue)
        importer.Initiate(next);

    for ([[maybe_unused]] auto turn : ioState)
    {
        importer.Initiate(next);
        importer.Cancel(inCancelOldest ? oldest : next);
        ++next.mRequestValue;
        ++oldest.mRequestValue;
    }
}

void InitiateAndCancel(benchmark::State& ioState)
{
    Measure(ioState, /*inCancelOldest=*/false);
}

void InitiateAndCancelOldest(benchmark::State& ioState)
{
    Measure(ioState, /*inCancelOldest=*/true);
}

void FewAndMany(benchmark::internal::Benchmark* ioBenchmark)
{
    ioBenchmark->Arg(100)->Arg(10'000)->Iterations(20'000)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(InitiateAndCancel)->Apply(FewAndMany);
BENCHMARK(InitiateAndCancelOldest)->Apply(FewAndMany);

} // namespace
