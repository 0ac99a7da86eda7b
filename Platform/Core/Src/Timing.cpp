/*
 * Writes timing traces: begin and end lines for blocks, paired by a number, and one line with the
 * elapsed time when a ScopedProfiler is destroyed. All use the steady clock, so changes to the
 * system time do not distort them.
 */
#include "velacore/Timing.h"

#include "velacore/Diagnostics.h"

namespace velacore::debug {
namespace {

long long Microseconds(std::chrono::steady_clock::duration inDuration)
{
    // Fractions are cut off: 1999 ns counts as 1 us.
    return std::chrono::duration_cast<std::chrono::microseconds>(inDuration).count();
}

long long Now()
{
    return Microseconds(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

namespace tracerecorder {

BlockSink RegisterBlockProvider(std::string_view inName)
{
    return {inName};
}

std::uint64_t AddBlockBegin(const BlockSink& inSink, std::string_view inName, std::uint32_t inValue)
{
    static std::atomic<std::uint64_t> sLastId{0};
    // Counted even while tracing is off, so each call gets its own id, from 1 up, on any thread.
    const std::uint64_t id = ++sLastId;
    VELA_TRACE(inSink.mProvider, kTimingTraceLevel,
               "begin #" << id << ' ' << inName << ' ' << inValue << " at " << Now() << " us");
    return id;
}

void AddBlockEnd(const BlockSink& inSink, std::uint64_t inBlockId)
{
    VELA_TRACE(inSink.mProvider, kTimingTraceLevel, "end #" << inBlockId << " at " << Now() << " us");
}

} // namespace tracerecorder

namespace profiler {

bool IsProfiling()
{
    // Asks for the same category and level as the destructor's trace below.
    return TraceEnabled("Profiler", kTimingTraceLevel);
}

ScopedProfiler::~ScopedProfiler()
{
    VELA_TRACE("Profiler", kTimingTraceLevel,
               mLog.mName << ": " << Microseconds(std::chrono::steady_clock::now() - mStart) << " us");
}

} // namespace profiler
} // namespace velacore::debug
