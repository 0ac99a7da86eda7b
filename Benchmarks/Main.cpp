// kestrel-bench CLIP [BENCHMARK-OPTION...]: runs the benchmarks, then compares them in pairs.

#include "Subject.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// Empty until main has the clip's path, because a Subject opens the clip as it is constructed.
std::optional<Subject> gSubject;

/// The time of one benchmark over that of another.
struct Comparison
{
    const char* mWhat;
    const char* mNumerator;
    const char* mDenominator;
    const char* mGoal;
};

// The ratios are of times, so the bare benchmark goes on top to show the plug-in's relative speed:
// 95 ms bare over 100 ms through the plug-in prints 0.95.
constexpr Comparison kComparisons[] = {
    {"raw frames/s, plug-in over bare", "RawFramesBare", "RawFrames", "at least 0.95"},
    {"developed frames/s, plug-in over bare", "DevelopedFramesBare", "DevelopedFrames", "at least 0.90"},
    {"half-size frames/s, plug-in over bare", "HalfSizeFramesBare", "HalfSizeFrames", "at least 0.90"},
    {"initiate and cancel, 10000 over 100 pending", "InitiateAndCancel10000", "InitiateAndCancel100", "at most 1.5"},
    {"the same, cancelling the oldest", "InitiateAndCancelOldest10000", "InitiateAndCancelOldest100", "at most 1.5"},
    {"slider step over the bare decode", "SliderStep", "SliderStepBare", "at most 1.3; 1.5 at the most"},
    {"developed frames/s over the memory's limit", "DevelopedFramesAtTheMemorysLimit", "DevelopedFrames",
     "below 1: a bound, not a goal"},
    {"the same for the bare decode", "DevelopedFramesAtTheMemorysLimit", "DevelopedFramesBare",
     "below 1: a bound, not a goal"},
};

/// Prints the medians, and keeps them; or the fastest repetition, for a benchmark that asks for it.
class MedianReporter final : public benchmark::ConsoleReporter
{
public:
    MedianReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& inRuns) override
    {
        // Single repetitions have an empty aggregate name and are skipped below. A benchmark that
        // sets no repetitions itself therefore needs them from the command line before it has a
        // median to print.
        const bool fastest = std::ranges::any_of(inRuns, [](const Run& inRun) { return IsFastest(inRun); });
        for (const Run& run : inRuns)
        {
            if (fastest ? !IsFastest(run) : run.aggregate_name != "median")
                continue;
            // The key leaves out the iterations and repetitions that the full name carries:
            // function "InitiateAndCancel" with argument "100" gives "InitiateAndCancel100", as
            // the table spells it. The time is in the benchmark's own unit, so both sides of a
            // pair must use the same one.
            mTimes[run.run_name.function_name + run.run_name.args] = run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns({run});
        }
    }

    void Finalize() override
    {
        // The library calls this after the last benchmark. A pair of which the command line's
        // filter left one out is passed over.
        std::putchar('\n');
        for (const Comparison& pair : kComparisons)
            if (mTimes.contains(pair.mNumerator) && mTimes.contains(pair.mDenominator))
                std::printf("%-46s %5.2f  (goal: %s)\n", pair.mWhat,
                            mTimes[pair.mNumerator] / mTimes[pair.mDenominator], pair.mGoal);
    }

private:
    static bool IsFastest(const Run& inRun) { return inRun.aggregate_name == "fastest"; }

    std::map<std::string, double> mTimes;
};

} // namespace

Subject& GetSubject()
{
    // Valid only between the emplace and the reset in main, so nothing may call it during static
    // initialisation.
    return *gSubject;
}

int main(int inCount, char** inWords)
{
    benchmark::Initialize(&inCount, inWords);
    // Initialize has taken its own options out of the words, which leaves the program's name and
    // the clip.
    if (inCount != 2)
    {
        std::fputs("Usage: kestrel-bench CLIP [BENCHMARK-OPTION...]\n", stderr);
        return EXIT_FAILURE;
    }

    // Must exist before the slider benchmarks open their dialog, and outlive the subject.
    const QApplication application(inCount, inWords);
    gSubject.emplace(std::filesystem::absolute(inWords[1]));
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Closes the clip while the application still lives; static destruction would come after main
    // has destroyed it.
    gSubject.reset();
}
