/*
 * Builds the chain of tables through which the importer reaches the host. GetStdParms leads to the
 * suites record, that to the memory functions and the utility functions, and those to the basic
 * suite, whose AcquireSuite looks up the others in a fixed list.
 */
#include "SuiteTables.h"

#include "velacore/Diagnostics.h"
#include "velacore/FaultInjection.h"
#include "velacore/Strings.h"

using namespace velacore;

namespace Host {
namespace {

SuiteResult GetTicksPerSecond(std::int64_t* outTicks)
{
    *outTicks = kTicksPerSecond;
    return kSuiteOK;
}

std::string SpellFourCC(std::uint32_t inCode)
{
    std::string text;
    // The highest byte comes first: 0x61626364 becomes "abcd".
    for (const int shift : {24, 16, 8, 0})
        text += static_cast<char>(inCode >> shift);
    return text;
}

SuiteResult ReportUsage(const char16_t* inClipPath, std::uint32_t inSampleType)
{
    VELA_TRACE("Usage", 5,
               "Imported " << UTF16ToUTF8(inClipPath) << " with audio of type " << SpellFourCC(inSampleType));
    return kSuiteOK;
}

constexpr TimeSuite kTimeSuite = {GetTicksPerSecond};
constexpr UsageReportingSuite kUsageReportingSuite = {ReportUsage};

struct OfferedSuite
{
    // Name and version come from the table's own type, so an entry in the list cannot pair a table
    // with another suite's name. The type itself is lost here, and the caller has to cast back.
    template <class Suite>
    constexpr OfferedSuite(const Suite* inTable) : mName(Suite::kName), mVersion(Suite::kVersion), mTable(inTable)
    {
    }

    std::string_view mName;
    std::int32_t mVersion;
    const void* mTable;
};

constexpr OfferedSuite kOfferedSuites[] = {
    &kFrixSuite,   &kFrixCacheSuite, &kTimeSuite,          &kImageProcessingSuite,
    &kStringSuite, &kTransmitSuite,  &kUsageReportingSuite};

SuiteResult AcquireSuite(const char* inName, std::int32_t inVersion, const void** outSuite)
{
    *outSuite = nullptr;
    // One fault point fails every request, the other just the suite named after the colon. The
    // result is already null by then.
    if (debug::ShouldFail("host.suite") || debug::ShouldFail(std::string("host.suite:") + inName))
        return kSuiteFailed;

    // The version must match exactly; a newer or older one is not offered as a substitute.
    for (const OfferedSuite& suite : kOfferedSuites)
        if (suite.mName == inName && suite.mVersion == inVersion)
            *outSuite = suite.mTable;
    return *outSuite ? kSuiteOK : kSuiteFailed;
}

SuiteResult ReleaseSuite(const char* /*inName*/, std::int32_t /*inVersion*/)
{
    // Nothing is counted on acquiring, and the tables are constants, so there is nothing to give
    // back.
    return kSuiteOK;
}

constexpr BasicSuite kBasicSuite = {AcquireSuite, ReleaseSuite};
constexpr UtilityFuncs kUtilityFuncs = {{}, [] { return &kBasicSuite; }};
constexpr imSuitesRec kSuitesRec = {1, &kMemoryFuncs, {}, &kUtilityFuncs};

} // namespace

imStdParms* GetStdParms()
{
    static constinit imStdParms sStdParms = {{}, &kSuitesRec};
    return &sStdParms;
}

} // namespace Host
