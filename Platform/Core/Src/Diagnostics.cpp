#include "velacore/Diagnostics.h"

#include "velacore/Exception.h"
#include "velacore/Immortal.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace velacore {
namespace debug {
namespace {

std::atomic<int> gTraceLevel{0};
std::atomic<std::uint32_t> gTraceChangeCount{1};

struct Output
{
    std::mutex mMutex;
    DiagnosticSink mSink = PrintDiagnostic;
};

struct Switches
{
    std::mutex mMutex;
    std::map<std::string, std::string, std::less<>> mEntries;
};

void Report(const Diagnostic& inDiagnostic)
{
    Output& output = Immortal<Output>();
    const std::lock_guard lock(output.mMutex);
    output.mSink(inDiagnostic);
}

} // namespace

void SetDiagnosticSink(DiagnosticSink inSink)
{
    Output& output = Immortal<Output>();
    const std::lock_guard lock(output.mMutex);
    output.mSink = inSink ? std::move(inSink) : PrintDiagnostic;
}

void PrintDiagnostic(const Diagnostic& inDiagnostic)
{
    const std::string text = inDiagnostic.mText.substr(0, inDiagnostic.mText.find_last_not_of("\r\n") + 1);
    if (inDiagnostic.mKind == Diagnostic::Kind::Trace)
        std::fprintf(stderr, "<%s> <%d> %s\n", inDiagnostic.mOrigin.c_str(), inDiagnostic.mLevel, text.c_str());
    else
        std::fprintf(stderr, "%s: %s%s\n", inDiagnostic.mOrigin.c_str(), text.c_str(), inDiagnostic.mThrownAt.c_str());
}

void SetTraceLevel(int inLevel)
{
    gTraceLevel = inLevel;
    ++gTraceChangeCount;
}

bool TraceEnabled(std::string_view /*inCategory*/, int inLevel)
{
    return inLevel <= gTraceLevel;
}

std::uint32_t GetTraceChangeCount()
{
    return gTraceChangeCount;
}

void Trace(std::string_view inCategory, int inLevel, std::string inText)
{
    Report({Diagnostic::Kind::Trace, std::string(inCategory), inLevel, std::move(inText)});
}

bool DoSimpleAssert(const char* inFile, int inLine, const char* inFunction, const char* inExpression,
                    std::string_view inMessage)
{
    std::ostringstream origin;
    origin << inFile << ':' << inLine << ": " << inFunction << ": assertion \"" << inExpression << "\" failed";
    Report({Diagnostic::Kind::Assertion, origin.str(), 0, std::string(inMessage)});
    return DebugDatabase::Get("BreakOnAssert", "false") == "true";
}

bool IsDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    int tracer = 0;
    for (std::string word; status >> word;)
        if (word == "TracerPid:")
            status >> tracer;
    return tracer != 0;
}

void ReportAssertion(const char* inFile, int inLine, const char* inFunction, const char* inExpression,
                     std::string_view inMessage)
{
    if (DoSimpleAssert(inFile, inLine, inFunction, inExpression, inMessage) && IsDebuggerAttached())
        std::raise(SIGTRAP);
}

std::string DebugDatabase::Get(std::string_view inKey, std::string_view inDefault)
{
    Switches& switches = Immortal<Switches>();
    const std::lock_guard lock(switches.mMutex);
    const auto entry = switches.mEntries.find(inKey);
    return entry != switches.mEntries.end() ? entry->second : std::string(inDefault);
}

void DebugDatabase::Set(std::string_view inKey, std::string_view inValue)
{
    Switches& switches = Immortal<Switches>();
    const std::lock_guard lock(switches.mMutex);
    switches.mEntries[std::string(inKey)] = inValue;
}

} // namespace debug

void logging::LogException(const std::exception& inException, std::string_view inContext)
{
    std::ostringstream place;
    if (const auto* known = dynamic_cast<const config::vela_exception*>(&inException);
        known && known->GetLocation().mLine)
    {
        const config::SourceLocation& where = known->GetLocation();
        place << " [" << where.mFile << ':' << where.mLine << ": " << where.mFunction << ": " << where.mExpression
              << ']';
    }
    debug::Report({debug::Diagnostic::Kind::Exception, std::string(inContext), 0, inException.what(), place.str()});
}

} // namespace velacore
