/*
 * Keeps the host's answers to suite requests in one Cache shared by the whole process. A lock
 * guards the entries and the count of Init calls, and the last release gives back what was
 * acquired and empties the cache.
 */
#include "SuiteCache.h"

#include "velacore/Immortal.h"
#include "velacore/Threads.h"

#include <map>

namespace {

constexpr std::chrono::milliseconds kLockTimeout{60'000};

struct Cache
{
    struct Answer
    {
        SuiteResult mResult;
        const void* mSuite;
    };

    velacore::threads::RecursiveMutex mLock;
    std::map<std::pair<const char*, std::int32_t>, Answer> mEntries;
    // Atomic because GetBasicSuite reads it without taking the lock.
    std::atomic<const BasicSuite*> mBasicSuite{nullptr};
    std::uint32_t mInitCount = 0;
};

} // namespace

void SuiteCache::SetBasicSuite(const BasicSuite* inBasicSuite)
{
    Cache& cache = velacore::Immortal<Cache>();
    const auto lock = cache.mLock.Lock(kLockTimeout);
    // A later call only raises the count, unless no basic suite is held yet, as after a first call
    // with null.
    if (++cache.mInitCount == 1 || !cache.mBasicSuite)
        cache.mBasicSuite = inBasicSuite;
}

const BasicSuite* SuiteCache::GetBasicSuite()
{
    return velacore::Immortal<Cache>().mBasicSuite;
}

SuiteResult SuiteCache::AcquireSuite(const char* inName, std::int32_t inVersion, const void** outSuite)
{
    const BasicSuite* basicSuite = GetBasicSuite();
    // This answer is not put in the cache, so the same request can succeed once a basic suite has
    // been set.
    if (!basicSuite)
        return kNoBasicSuite;

    Cache& cache = velacore::Immortal<Cache>();
    const auto lock = cache.mLock.Lock(kLockTimeout);
    const std::pair key(inName, inVersion);
    auto entry = cache.mEntries.find(key);
    if (entry == cache.mEntries.end())
    {
        Cache::Answer answer{};
        // The lock is held during the host call, so two threads that want the same suite lead to
        // one request.
        answer.mResult = basicSuite->AcquireSuite(inName, inVersion, &answer.mSuite);
        entry = cache.mEntries.emplace(key, answer).first;
    }
    *outSuite = entry->second.mSuite;
    return entry->second.mResult;
}

void SuiteCache::ReleaseAllSuites()
{
    Cache& cache = velacore::Immortal<Cache>();
    // After two Init calls the first release takes the count from 2 to 1 and returns here; the
    // second finds 1 and goes on.
    if (cache.mInitCount-- != 1 || !cache.mBasicSuite)
        return;

    // Refusals are entries too, but there is nothing to give back for them.
    for (const auto& [key, answer] : cache.mEntries)
        if (answer.mResult == 0)
            GetBasicSuite()->ReleaseSuite(key.first, key.second);
    cache.mEntries.clear();
    cache.mBasicSuite = nullptr;
}
