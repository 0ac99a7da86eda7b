#pragma once

// The host's side of its suites. The tables are the process's, and may be called on any thread, even while it exits.
// Fault sites: "host.suite" and "host.suite:" + name (AcquireSuite), "host.block", "host.cache", "host.convert",
// "host.string", "host.transmit-register" and "host.transmit-push".

#include "HostApi/Suites.h"

namespace Host {

inline constexpr std::int64_t kTicksPerSecond = 254016000000;

inline constexpr SuiteResult kSuiteOK = 0;
inline constexpr SuiteResult kSuiteFailed = -1;

/// What goes with every selector; it leads to all the suites.
imStdParms* GetStdParms();

} // namespace Host
