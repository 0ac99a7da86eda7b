// What a request costs the host's thread must not depend on how many are pending.

#include "Subject.h"

#include "Host/AsyncImporter.h"
#include "velacore/Threads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

/// Each turn initiates a new request and cancels one: that same one, or the oldest, whose memory has gone cold. Before
/// the clock starts, as many turns as there are requests pending, so that each one cancelled was made in such a turn.
void Measure(benchmark::State& ioState, bool inCancelOldest)
{
    const HeldWorkers held;
    const Host::AsyncImporter importer(GetSubject().mClip);
    Host::FrameRequest next = GetSubject().mClip.MakeRequest(0);
    Host::FrameRequest oldest = next;
    for (; next.mRequestValue < ioState.range(0); ++next.mRequestValue)
        importer.Initiate(next);

    const auto turn = [&] {
        importer.Initiate(next);
        importer.Cancel(inCancelOldest ? oldest : next);
        ++next.mRequestValue;
        ++oldest.mRequestValue;
    };
    for (std::int64_t warmUp = 0; warmUp < ioState.range(0); ++warmUp)
        turn();
    for ([[maybe_unused]] auto timed : ioState)
        turn();
}

void InitiateAndCancel(benchmark::State& ioState)
{
    Measure(ioState, /*inCancelOldest=*/false);
}

void InitiateAndCancelOldest(benchmark::State& ioState)
{
    Measure(ioState, /*inCancelOldest=*/true);
}

/// The work is one thread's, and on a virtual machine the same repetition runs up to 1.7 times slower on some of its
/// CPUs than on others, from one repetition to the next: the fastest of ten is the cost of the work itself.
double Fastest(const std::vector<double>& inTimes)
{
    return std::ranges::min(inTimes);
}

void FewAndMany(benchmark::internal::Benchmark* ioBenchmark)
{
    ioBenchmark->Arg(100)->Arg(10'000)->Iterations(20'000)->Repetitions(10)->ComputeStatistics("fastest", Fastest);
    ioBenchmark->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(InitiateAndCancel)->Apply(FewAndMany);
BENCHMARK(InitiateAndCancelOldest)->Apply(FewAndMany);

} // namespace
