/*
 * Words failures for the user and draws the progress bar, both on stderr. StartDiagnostics has to
 * run before a command does: its sink keeps the latest problem in one shared text under a mutex,
 * and DescribeFailure appends that text to a SelectorError. PrintError then puts the whole on one
 * line.
 */
#include "Reporting.h"

#include "Host/Module.h"
#include "velacore/Diagnostics.h"
#include "velacore/Immortal.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

using namespace velacore;

namespace Host {
namespace {

struct LastProblem
{
    std::mutex mMutex;
    std::string mText;
};

/// Of the importer's report on an exception that it has caught, only the exception's own words are for the user.
std::string ExtractReason(const std::string& inReport)
{
    constexpr std::string_view kLeadIn = "what() returned ";
    const std::size_t leadIn = inReport.find(kLeadIn);
    // A report ending in "what() returned disk full" yields "disk full"; a report without the
    // lead-in is kept whole.
    return leadIn == std::string::npos ? inReport : inReport.substr(leadIn + kLeadIn.size());
}

void RememberProblem(const std::string& inReport)
{
    auto& problem = Immortal<LastProblem>();
    const std::lock_guard lock(problem.mMutex);
    problem.mText = ExtractReason(inReport);
}

std::string GetLastProblem()
{
    auto& problem = Immortal<LastProblem>();
    const std::lock_guard lock(problem.mMutex);
    // The copy for the caller is made while the lock is still held, so a report arriving meanwhile
    // cannot disturb it.
    return problem.mText;
}

} // namespace

void StartDiagnostics(int inTraceLevel)
{
    debug::SetTraceLevel(inTraceLevel);
    debug::SetDiagnosticSink([inTraceLevel](const debug::Diagnostic& inDiagnostic) {
        if (inTraceLevel > 0)
            debug::PrintDiagnostic(inDiagnostic);
        // Does not depend on the level: at 0 nothing is printed, yet the cause is still there for
        // DescribeFailure. Traces are left out, or they would push out the real problem.
        if (inDiagnostic.mKind != debug::Diagnostic::Kind::Trace)
            RememberProblem(inDiagnostic.mText);
    });
}

std::string DescribeFailure(const std::exception& inFailure, const std::string& inClip)
{
    // A FileError already begins with its path, so the clip's name would only mislead here.
    if (dynamic_cast<const FileError*>(&inFailure))
        return inFailure.what();

    // The remembered problem is added only when the importer answered with a failure. With other
    // exceptions it could be an old report that has nothing to do with them.
    const std::string cause = dynamic_cast<const SelectorError*>(&inFailure) ? GetLastProblem() : "";
    return inClip + ": " + inFailure.what() + (cause.empty() ? "" : ": " + cause);
}

void PrintError(std::string inText)
{
    // Line breaks and other control characters become spaces. The byte is taken as unsigned
    // because, where char is signed, the bytes of non-ASCII UTF-8 text would be negative and be
    // blanked too.
    std::ranges::replace_if(
        inText, [](unsigned char inByte) { return inByte < ' '; }, ' ');
    std::fprintf(stderr, "kestrel-host: %s\n", inText.c_str());
}

ProgressBar::ProgressBar(std::string inLabel) : mLabel(std::move(inLabel)), mIsOnTerminal(isatty(STDERR_FILENO) != 0) {}

ProgressBar::~ProgressBar()
{
    constexpr char kWipeLine[] = "\r\033[K";
    // A negative percentage means that nothing was drawn, so output that is not a terminal gets no
    // escape codes.
    if (mShownPercent >= 0)
        std::fputs(kWipeLine, stderr);
}

void ProgressBar::Show(double inFraction)
{
    constexpr std::size_t kCells = 40;
    const double fraction = std::clamp(inFraction, 0.0, 1.0);
    const int percent = static_cast<int>(fraction * 100);
    // Redraws only when the whole percentage changes, however often a command reports.
    if (!mIsOnTerminal || percent == mShownPercent)
        return;

    // At 0.5 this gives 20 of the 40 cells as '#', and the resize fills the other 20 with dots.
    std::string cells(static_cast<std::size_t>(fraction * kCells), '#');
    cells.resize(kCells, '.');
    std::fprintf(stderr, "\r%s [%s] %3d%%", mLabel.c_str(), cells.c_str(), percent);
    mShownPercent = percent;
}

} // namespace Host
