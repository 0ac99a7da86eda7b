#pragma once

#include "velacore/Diagnostics.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Testing {

/// Collects all traces, assertion reports and logged exceptions while it lives.
class DiagnosticLog
{
public:
    explicit DiagnosticLog(int inTraceLevel = 10);
    DiagnosticLog(const DiagnosticLog&) = delete;
    ~DiagnosticLog();

    /// How many diagnostics have the text somewhere in "origin: text".
    int Count(std::string_view inText) const;
    /// Waits until Count has reached the number; false after a time that only a hang takes.
    bool WaitFor(std::string_view inText, int inCount = 1) const;
    /// The assertion reports and logged exceptions, each as "origin: text".
    std::vector<std::string> Problems() const;

private:
    int CountLocked(std::string_view inText) const;

    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<std::string> mLines;
    std::vector<std::string> mProblems;
};

/// Counts, fails and holds the calls at the stand-ins' fault sites while it lives.
class FaultSites
{
public:
    FaultSites();
    FaultSites(const FaultSites&) = delete;
    ~FaultSites();

    /// From now on, lets `inPassFirst` calls pass and fails every later one.
    void Fail(const std::string& inSite, int inPassFirst = 0);
    /// Makes every call throw the exception.
    void Throw(const std::string& inSite, std::exception_ptr inException);
    /// Makes every call wait at the site.
    void Hold(const std::string& inSite);
    /// Ends what was asked for the site, and lets the waiting calls go on.
    void Release(const std::string& inSite);

    /// The calls that have reached the site, the waiting ones included.
    int Calls(const std::string& inSite) const;
    /// Waits until Calls has reached the number; false after a time that only a hang takes.
    bool WaitForCalls(const std::string& inSite, int inCount) const;

private:
    struct State;
    std::shared_ptr<State> mState;
};

/// Counts the opens of a file from now on. Throws when the file cannot be watched.
class OpenCount
{
public:
    explicit OpenCount(const std::string& inPath);
    OpenCount(const OpenCount&) = delete;
    ~OpenCount();

    /// Since the last call.
    int Opens() const;

private:
    int mNotify;
};

} // namespace Testing
