/*
 * Wraps the host's function tables and suites in calls that check for missing pointers and tie
 * host resources to owners. Memory and strings are copied, so the results do not depend on the
 * caller's source buffers.
 */
#include "HostServices.h"

#include "SuiteCache.h"
#include "velacore/Diagnostics.h"

#include <cstring>

namespace Kestrel {

const MemoryFuncs& GetMemoryFuncs(const imStdParms* inStdParms)
{
    VELA_THROW_IF(!inStdParms || !inStdParms->mSuites || !inStdParms->mSuites->mMemoryFuncs,
                  "The host gave no memory functions");
    return *inStdParms->mSuites->mMemoryFuncs;
}

const BasicSuite* GetBasicSuite(const imStdParms* inStdParms)
{
    VELA_THROW_IF(!inStdParms || !inStdParms->mSuites || !inStdParms->mSuites->mUtilityFuncs,
                  "The host gave no utility functions");
    return inStdParms->mSuites->mUtilityFuncs->GetBasicSuite();
}

// The size is handed over as 32 bits, so it must be below 4 GiB. The holder carries the host's own
// DisposeBlock, which returns the memory to where it came from.
HostBlock CopyToHostBlock(const MemoryFuncs& inMemory, const void* inBytes, std::size_t inSize)
{
    HostBlock block(inMemory.NewBlock(static_cast<std::uint32_t>(inSize)), inMemory.DisposeBlock);
    if (block)
        std::memcpy(block.get(), inBytes, inSize);
    return block;
}

void FrixDisposer::operator()(Frix inFrix) const
{
    if (const FrixSuite* suite = GetSuite<FrixSuite>())
        suite->Dispose(inFrix);
}

// Asks twice: first without a buffer to learn the length, then with one to get the text. An empty
// string or a failed first call leaves outText empty.
SuiteResult ReadHostString(const StringSuite& inSuite, const CvSDKString& inString, velacore::UTF16String& outText)
{
    outText.clear();
    std::uint32_t length = 0;
    if (const SuiteResult result = inSuite.ToUTF16(&inString, nullptr, &length); result != 0 || length == 0)
        return result;

    // One more than the reported length leaves room for the terminator: for 5 characters the
    // buffer and the length passed on are both 6.
    velacore::UTF16String buffer(++length, u'\0');
    const SuiteResult result = inSuite.ToUTF16(&inString, buffer.data(), &length);
    // Cuts the text at the first null, which drops the padding; without a null the whole buffer is
    // kept.
    outText = buffer.substr(0, buffer.find(u'\0'));
    return result;
}

void ReportImporterUsage(const BasicSuite* inBasicSuite, std::uint32_t inValue, const velacore::UTF16String& inText)
{
    const void* suite = nullptr;
    if (inBasicSuite &&
        inBasicSuite->AcquireSuite(UsageReportingSuite::kName, UsageReportingSuite::kVersion, &suite) == 0 && suite)
        static_cast<const UsageReportingSuite*>(suite)->Report(inText.c_str(), inValue);
}

bool GetDebugBool(std::string_view inKey, bool inDefault)
{
    return velacore::debug::DebugDatabase::Get(inKey, inDefault ? "true" : "false") == "true";
}

} // namespace Kestrel
