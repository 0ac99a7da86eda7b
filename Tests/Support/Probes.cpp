/*
 * Lets a test watch and steer code on other threads, by collecting diagnostics, by holding or
 * failing named fault sites, and by counting the opens of a file. DiagnosticLog and FaultSites
 * install a callback and clear it in their destructors, so two of the same kind must not overlap.
 * The callbacks change state under a mutex and notify; the waiting methods sleep until their
 * condition holds, or answer false after kHang.
 */
#include "Support/Probes.h"

#include "velacore/FaultInjection.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace Testing {

using namespace velacore::debug;

namespace {

constexpr std::chrono::seconds kHang{60};
// No count of calls exceeds this, so a plan without Fail lets them pass.
constexpr int kNever = std::numeric_limits<int>::max();

} // namespace

DiagnosticLog::DiagnosticLog(int inTraceLevel)
{
    // The sink keeps a pointer to this object, so the log must stay in place until its destructor
    // has removed the sink.
    SetDiagnosticSink([this](const Diagnostic& inDiagnostic) {
        const std::lock_guard lock(mMutex);
        mLines.push_back(inDiagnostic.mOrigin + ": " + inDiagnostic.mText);
        if (inDiagnostic.mKind != Diagnostic::Kind::Trace)
            mProblems.push_back(mLines.back());
        mChanged.notify_all();
    });
    SetTraceLevel(inTraceLevel);
}

DiagnosticLog::~DiagnosticLog()
{
    SetTraceLevel(0);
    SetDiagnosticSink({});
}

int DiagnosticLog::Count(std::string_view inText) const
{
    const std::lock_guard lock(mMutex);
    return CountLocked(inText);
}

bool DiagnosticLog::WaitFor(std::string_view inText, int inCount) const
{
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, kHang, [&] { return CountLocked(inText) >= inCount; });
}

std::vector<std::string> DiagnosticLog::Problems() const
{
    const std::lock_guard lock(mMutex);
    return mProblems;
}

int DiagnosticLog::CountLocked(std::string_view inText) const
{
    // Counts lines that contain the text, not occurrences. The caller already holds mMutex, which
    // cannot be locked twice by one thread.
    const auto matches = [&](const std::string& inLine) { return inLine.find(inText) != std::string::npos; };
    return static_cast<int>(std::ranges::count_if(mLines, matches));
}

// Shared with the hook, whose own shared_ptr keeps it alive for a thread still inside Enter when
// FaultSites is destroyed.
struct FaultSites::State
{
    struct Plan
    {
        int mFailAfter = kNever;
        std::exception_ptr mException;
        bool mHold = false;
    };

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::map<std::string, int> mCalls;
    std::map<std::string, Plan> mPlans;

    bool Enter(const std::string& inSite)
    {
        std::unique_lock lock(mMutex);
        // The call is counted and announced before it may be held, so WaitForCalls sees a thread
        // arrive at a held site. The plan is looked up afresh after the wait, because Release
        // erases it meanwhile.
        const int call = ++mCalls[inSite];
        mChanged.notify_all();
        mChanged.wait(lock, [&] { return !mPlans[inSite].mHold; });
        if (mPlans[inSite].mException)
            std::rethrow_exception(mPlans[inSite].mException);
        return call > mPlans[inSite].mFailAfter;
    }

    void Change(const std::function<void()>& inChange)
    {
        const std::lock_guard lock(mMutex);
        inChange();
        mChanged.notify_all();
    }
};

FaultSites::FaultSites() : mState(std::make_shared<State>())
{
    SetFaultHook([state = mState](std::string_view inSite) { return state->Enter(std::string(inSite)); });
}

FaultSites::~FaultSites()
{
    // The hook is removed before the plans are cleared; clearing them frees threads that are still
    // held and would otherwise wait for ever.
    SetFaultHook({});
    mState->Change([&] { mState->mPlans.clear(); });
}

void FaultSites::Fail(const std::string& inSite, int inPassFirst)
{
    // With 3 calls made and an inPassFirst of 2, the threshold is 5: calls 4 and 5 pass, and those
    // from 6 on fail until Release.
    mState->Change([&] { mState->mPlans[inSite].mFailAfter = mState->mCalls[inSite] + inPassFirst; });
}

void FaultSites::Throw(const std::string& inSite, std::exception_ptr inException)
{
    mState->Change([&] { mState->mPlans[inSite].mException = std::move(inException); });
}

void FaultSites::Hold(const std::string& inSite)
{
    mState->Change([&] { mState->mPlans[inSite].mHold = true; });
}

void FaultSites::Release(const std::string& inSite)
{
    // Drops Fail, Throw and Hold for the site together, but keeps its count of calls.
    mState->Change([&] { mState->mPlans.erase(inSite); });
}

int FaultSites::Calls(const std::string& inSite) const
{
    const std::lock_guard lock(mState->mMutex);
    return mState->mCalls[inSite];
}

bool FaultSites::WaitForCalls(const std::string& inSite, int inCount) const
{
    std::unique_lock lock(mState->mMutex);
    return mState->mChanged.wait_for(lock, kHang, [&] { return mState->mCalls[inSite] >= inCount; });
}

OpenCount::OpenCount(const std::string& inPath) : mNotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // Closes are watched too, or opens one after another would be merged into one event.
    if (mNotify < 0 || inotify_add_watch(mNotify, inPath.c_str(), IN_OPEN | IN_CLOSE) < 0)
    {
        // close may overwrite errno, so it is saved first. The destructor does not run when a
        // constructor throws, so the descriptor is closed here.
        const int error = errno;
        if (mNotify >= 0)
            close(mNotify);
        throw std::system_error(error, std::generic_category(), "cannot watch " + inPath);
    }
}

OpenCount::~OpenCount()
{
    close(mNotify);
}

int OpenCount::Opens() const
{
    // Events are read whole, and each is followed by its name: none for a watched file, unlike a folder.
    constexpr std::size_t kEventBytes = 64 * sizeof(inotify_event);
    alignas(inotify_event) std::array<char, kEventBytes> buffer{};
    int opens = 0;
    // The descriptor does not block, so read fails once the queue is empty and ends the loop.
    // Reading consumes the events: each call answers the opens since the one before.
    for (ssize_t size; (size = read(mNotify, buffer.data(), buffer.size())) > 0;)
        for (std::size_t offset = 0; offset + sizeof(inotify_event) <= static_cast<std::size_t>(size);)
        {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            opens += (event.mask & IN_OPEN) != 0;
            offset += sizeof event + event.len;
        }
    return opens;
}

} // namespace Testing
