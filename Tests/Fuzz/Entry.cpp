#include "Harness.h"

#include "velacore/Threads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    constexpr std::size_t kMostClipsKeptOpen = 2; // Each holds one block, its record.

    Fuzz({reinterpret_cast<const char*>(inData), inSize});

    // What the workers still do belongs to this input, and must be over when libFuzzer looks for leaks.
    velacore::threads::WaitUntilIdle();
    REQUIRE(Host::CountLiveBlocks() <= kMostClipsKeptOpen);
    return 0;
}
