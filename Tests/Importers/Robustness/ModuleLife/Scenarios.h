#pragma once

#include <string>

namespace Testing {

/// Takes the module from init to shutdown while its fallible call of this number, from 1, fails or throws. Prints
/// "step: outcome" for each step, where the outcome is "error" and the result code, or else a digest of what it gave.
void LiveWithFault(const std::string& inClipPath, int inFaultyCall, bool inThrow);

/// Each leaves decodes pending on every road, and ends the process.
[[noreturn]] void ExitWhileDecoding(const std::string& inClipPath);
[[noreturn]] void UnloadWhileDecoding(const std::string& inClipPath);

} // namespace Testing
