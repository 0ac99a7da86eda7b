/*
 * Tests the suite cache against a recording host, and the static registration against the
 * diagnostic log. The host notes each acquire and release in gCalls, so a request that the cache
 * answers by itself leaves no trace there. The cache is shared by the whole process: each test has
 * to match its Init calls with as many ReleaseAllSuites calls, and to clear gCalls before it
 * compares the record.
 */
#include "Kestrel.h"
#include "SuiteCache.h"

#include "Support/Probes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

std::vector<std::string> gCalls;

/// Offers every suite in version 1, as the address of its name.
constexpr BasicSuite kRecordingHost = {
    [](const char* inName, std::int32_t inVersion, const void** outSuite) {
        gCalls.push_back("acquire " + std::to_string(inVersion));
        *outSuite = inVersion == 1 ? inName : nullptr;
        // Versions other than 1 fail with -7 and a null suite, which makes a failure easy to tell
        // from a suite.
        return inVersion == 1 ? 0 : -7;
    },
    [](const char*, std::int32_t inVersion) {
        gCalls.push_back("release " + std::to_string(inVersion));
        return 0;
    },
};

constexpr char kName[] = "Suite";

TEST(SuiteCache, KnowsASuiteByItsNamesAddressAndItsVersion)
{
    gCalls.clear();
    // The same text at another address. The cache compares addresses, so this name costs an
    // "acquire 1" of its own, and a "release 1" at the end.
    const std::string sameText = kName;
    const void* suite = nullptr;
    SuiteCache::Init(&kRecordingHost);
    for (int round = 0; round < 2; ++round)
    {
        for (const char* name : {kName, sameText.c_str()})
        {
            EXPECT_EQ(SuiteCache::AcquireSuite(name, 1, &suite), 0);
            EXPECT_EQ(suite, name);
        }
        // Asked for in both rounds but recorded once, so a refusal is remembered as well. It has
        // no release, since no suite was handed out.
        EXPECT_EQ(SuiteCache::AcquireSuite(kName, 2, &suite), -7);
    }
    SuiteCache::ReleaseAllSuites();
    EXPECT_THAT(gCalls, ElementsAre("acquire 1", "acquire 1", "acquire 2", "release 1", "release 1"));
}

TEST(SuiteCache, ServesOnlyFromTheFirstInitToTheLastRelease)
{
    gCalls.clear();
    // Not null to begin with, so that the check below can tell an output left alone from one set
    // to null.
    const void* suite = &gCalls;
    EXPECT_EQ(SuiteCache::AcquireSuite(kName, 1, &suite), 0x21416371);
    EXPECT_EQ(suite, &gCalls);

    SuiteCache::Init(&kRecordingHost);
    SuiteCache::Init(&kRecordingHost);
    EXPECT_EQ(SuiteCache::AcquireSuite(kName, 1, &suite), 0);
    // Two Init calls need two releases. This first one keeps the suites, so the next acquire is
    // answered without the host and "acquire 1" stays the whole record.
    SuiteCache::ReleaseAllSuites();
    EXPECT_EQ(SuiteCache::AcquireSuite(kName, 1, &suite), 0);
    EXPECT_THAT(gCalls, ElementsAre("acquire 1"));

    SuiteCache::ReleaseAllSuites();
    EXPECT_EQ(SuiteCache::AcquireSuite(kName, 1, &suite), 0x21416371);
    EXPECT_THAT(gCalls, ElementsAre("acquire 1", "release 1"));
}

TEST(StaticPlugin, RegistersTheEntryAsAnImporter)
{
    const Testing::DiagnosticLog log;
    Kestrel::RegisterAsStaticPlugin();
    EXPECT_EQ(log.Count("Static plug-in Kestrel of kind 6, entry xImportEntry"), 1);
}

} // namespace
