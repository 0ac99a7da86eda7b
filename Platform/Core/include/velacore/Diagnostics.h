#pragma once

// Traces, assertion reports and the exception log. Everything here may be called on any thread.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <sstream>
#include <string_view>

/// Ends a trace line.
inline std::ostream& EndTraceLine(std::ostream& ioStream)
{
    return ioStream << "\r\n" << std::flush;
}

namespace velacore {
namespace debug {

struct Diagnostic
{
    enum class Kind
    {
        Trace,
        Assertion,
        Exception
    };

    Kind mKind;
    std::string mOrigin; ///< A trace's category; the place of an assertion or of a catch.
    int mLevel;          ///< 0 unless it is a trace.
    std::string mText;
    std::string mThrownAt = {}; ///< Of an exception that knows where it was raised.
};

/// Receives every diagnostic, one at a time. It must not report one itself.
using DiagnosticSink = std::function<void(const Diagnostic&)>;

/// An empty sink brings back the default, PrintDiagnostic.
void SetDiagnosticSink(DiagnosticSink inSink);
void PrintDiagnostic(const Diagnostic& inDiagnostic);

/// Enables the traces of levels 1 to `inLevel`. None are enabled at first.
void SetTraceLevel(int inLevel);
bool TraceEnabled(std::string_view inCategory, int inLevel);
/// Moves whenever an answer of TraceEnabled may have changed. Never 0.
std::uint32_t GetTraceChangeCount();
void Trace(std::string_view inCategory, int inLevel, std::string inText);

/// What one VELA_TRACE remembers, so that a disabled trace costs two loads.
class TraceSite
{
public:
    bool IsEnabled(std::string_view inCategory, int inLevel)
    {
        const std::uint32_t changeCount = GetTraceChangeCount();
        std::uint32_t answer = mAnswer;
        if (answer >> 1 != changeCount)
            mAnswer = answer = changeCount << 1 | (TraceEnabled(inCategory, inLevel) ? 1 : 0);
        return (answer & 1) != 0;
    }

private:
    std::atomic<std::uint32_t> mAnswer{0}; ///< The change count it holds for, and the answer in the lowest bit.
};

/// Reports a failed assertion. True asks the caller to break into a debugger (debug database: "BreakOnAssert").
bool DoSimpleAssert(const char* inFile, int inLine, const char* inFunction, const char* inExpression,
                    std::string_view inMessage);
bool IsDebuggerAttached();

/// DoSimpleAssert, then the break if it is asked for and a debugger is there to take it.
void ReportAssertion(const char* inFile, int inLine, const char* inFunction, const char* inExpression,
                     std::string_view inMessage);

/// Named switches for developers.
class DebugDatabase
{
public:
    static std::string Get(std::string_view inKey, std::string_view inDefault);
    static void Set(std::string_view inKey, std::string_view inValue);
};

} // namespace debug

namespace logging {

void LogException(const std::exception& inException, std::string_view inContext);

} // namespace logging
} // namespace velacore

/// Writes one trace line. `items` is a chain for a stream, evaluated only when the level is enabled.
#define VELA_TRACE(category, level, items)                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        static ::velacore::debug::TraceSite sTraceSite;                                                                \
        if (sTraceSite.IsEnabled(category, level))                                                                     \
        {                                                                                                              \
            std::ostringstream traceLine;                                                                              \
            traceLine << items << EndTraceLine;                                                                        \
            ::velacore::debug::Trace(category, level, traceLine.str());                                                \
        }                                                                                                              \
    } while (false)

/// Reports a condition that does not hold, and goes on.
#define VELA_ASSERT(condition, message)                                                                                \
    ((condition) ? void()                                                                                              \
                 : ::velacore::debug::ReportAssertion(__FILE__, __LINE__, __PRETTY_FUNCTION__, #condition, message))
