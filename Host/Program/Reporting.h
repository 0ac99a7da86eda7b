#pragma once

#include <stdexcept>
#include <string>

namespace Host {

/// A failure that concerns a file. Any other exception of a command concerns its clip.
class FileError : public std::runtime_error
{
public:
    FileError(const std::string& inPath, const std::string& inReason) : std::runtime_error(inPath + ": " + inReason) {}
};

/// Diagnostics are printed only with a level above 0. The last problem among them is kept for DescribeFailure.
void StartDiagnostics(int inTraceLevel);

/// The file and the reason; for a failure inside the importer, also what it has reported last.
std::string DescribeFailure(const std::exception& inFailure, const std::string& inClip);

/// One line on stderr, behind the program's name.
void PrintError(std::string inText);

/// A bar on stderr, if that is a terminal. It is wiped with the object.
class ProgressBar
{
public:
    explicit ProgressBar(std::string inLabel);
    ProgressBar(const ProgressBar&) = delete;
    ~ProgressBar();

    void Show(double inFraction);

private:
    std::string mLabel;
    bool mIsOnTerminal;
    int mShownPercent = -1;
};

} // namespace Host
