#pragma once

#include "HostApi/Suites.h"
#include "velacore/Exception.h"

#include <atomic>

/// Asks the host at most once for each suite, and keeps the answer for the life of the process. For any thread.
class SuiteCache
{
public:
    static constexpr SuiteResult kNoBasicSuite = FourCC("!Acq");

    static void Init(const BasicSuite* inBasicSuite) { SetBasicSuite(inBasicSuite); }
    /// The first basic suite stays.
    static void SetBasicSuite(const BasicSuite* inBasicSuite);
    static const BasicSuite* GetBasicSuite();

    /// A suite is known by the address of its name. A refusal is kept like a suite: it is the answer every time.
    static SuiteResult AcquireSuite(const char* inName, std::int32_t inVersion, const void** outSuite);

    /// Undoes one Init; the last one gives the suites back. No other thread may be using them.
    static void ReleaseAllSuites();
};

namespace Kestrel {

/// Null when the host does not offer the suite.
template <class Suite>
const Suite* GetSuite()
{
    static std::atomic<const void*> sKept{nullptr};

    const void* suite = sKept;
    if (!suite)
    {
        if (SuiteCache::AcquireSuite(Suite::kName, Suite::kVersion, &suite) != 0)
            return nullptr;
        sKept = suite;
    }
    return static_cast<const Suite*>(suite);
}

/// Throws a vela_exception when the host does not offer the suite.
template <class Suite>
const Suite& RequireSuite()
{
    const Suite* suite = GetSuite<Suite>();
    VELA_THROW_IF(!suite, std::string("The host does not offer the ") + Suite::kName);
    return *suite;
}

} // namespace Kestrel
