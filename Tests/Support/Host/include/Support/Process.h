#pragma once

#include <string>
#include <vector>

namespace Testing {

struct ProcessResult
{
    int mStatus; ///< Negative for the signal that ended the process.
    std::string mOutput;
    std::string mErrors;
};

/// Runs a program from the PATH, with no shell in between, and waits for it.
ProcessResult RunProcess(std::vector<std::string> inWords);

} // namespace Testing
