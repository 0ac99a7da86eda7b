#pragma once

// Typed calls into the host, and holders for what it hands out.

#include "HostApi/Suites.h"
#include "velacore/Strings.h"

#include <memory>

namespace Kestrel {

inline constexpr std::string_view kTraceKestrel = "Kestrel";

/// Both throw when the standard parameters lead to no such table.
const MemoryFuncs& GetMemoryFuncs(const imStdParms* inStdParms);
const BasicSuite* GetBasicSuite(const imStdParms* inStdParms);

using HostBlock = std::unique_ptr<void, void (*)(void*)>;

/// A new block of the host's memory with a copy of the bytes; empty when the host gives none.
HostBlock CopyToHostBlock(const MemoryFuncs& inMemory, const void* inBytes, std::size_t inSize);

/// Disposes through the Frix suite, which whoever makes a FrixHolder has already acquired.
struct FrixDisposer
{
    void operator()(Frix inFrix) const;
};
using FrixHolder = std::unique_ptr<FrixRecord*, FrixDisposer>;

SuiteResult ReadHostString(const StringSuite& inSuite, const CvSDKString& inString, velacore::UTF16String& outText);

/// Does nothing when either suite is missing.
void ReportImporterUsage(const BasicSuite* inBasicSuite, std::uint32_t inValue, const velacore::UTF16String& inText);

/// True only when the host's debug database, or else the default, says exactly "true".
bool GetDebugBool(std::string_view inKey, bool inDefault);

} // namespace Kestrel
