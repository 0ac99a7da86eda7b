#pragma once

// The trace recorder and the code profiler. Both write their timings as traces of level kTimingTraceLevel.

#include <chrono>
#include <cstdint>
#include <string_view>

namespace velacore::debug {

inline constexpr int kTimingTraceLevel = 10;

namespace tracerecorder {

struct BlockSink
{
    std::string_view mProvider;
};

/// The name is a literal.
BlockSink RegisterBlockProvider(std::string_view inName);

/// Answers the id with which any thread may end the block.
std::uint64_t AddBlockBegin(const BlockSink& inSink, std::string_view inName, std::uint32_t inValue);
void AddBlockEnd(const BlockSink& inSink, std::uint64_t inBlockId);

class ScopedBlock
{
public:
    ScopedBlock(const BlockSink& inSink, std::string_view inName, std::uint32_t inValue)
        : mSink(inSink), mBlockId(AddBlockBegin(inSink, inName, inValue))
    {
    }
    ScopedBlock(const ScopedBlock&) = delete;
    ~ScopedBlock() { AddBlockEnd(mSink, mBlockId); }

private:
    const BlockSink& mSink;
    std::uint64_t mBlockId;
};

} // namespace tracerecorder

namespace profiler {

struct ProfileDataLog
{
    const char* mName;
};

/// True in conditional-profiling mode when the current volume is at least the default one.
bool IsProfiling();

/// Times its own life under the log.
class ScopedProfiler
{
public:
    explicit ScopedProfiler(const ProfileDataLog& inLog) : mLog(inLog) {}
    ScopedProfiler(const ScopedProfiler&) = delete;
    ~ScopedProfiler();

private:
    const ProfileDataLog& mLog;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

} // namespace profiler
} // namespace velacore::debug
