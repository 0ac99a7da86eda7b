#pragma once

#include "velacore/Result.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace velacore::config {

/// Where an exception was raised. The texts are literals.
struct SourceLocation
{
    const char* mFile = "";
    int mLine = 0;
    const char* mFunction = "";
    const char* mExpression = "";
};

/// The framework's exception: a message, a result code and a place.
class vela_exception : public std::runtime_error
{
public:
    explicit vela_exception(const std::string& inMessage, Result inResult = kResultFailed, SourceLocation inWhere = {})
        : std::runtime_error(inMessage), mResult(inResult), mWhere(inWhere)
    {
    }

    Result GetResult() const { return mResult; }
    const SourceLocation& GetLocation() const { return mWhere; }

private:
    Result mResult;
    SourceLocation mWhere;
};

/// Throws a vela_exception whose message is the localised text of the key.
[[noreturn]] void ThrowError(std::string_view inKey);

/// Throws a vela_exception that names the type which an empty reference should have held.
[[noreturn]] void DoThrowNullPtrException(const std::type_info& inType);

} // namespace velacore::config

#define VELA_HERE(expressionText)                                                                                      \
    (::velacore::config::SourceLocation{__FILE__, __LINE__, __PRETTY_FUNCTION__, expressionText})

/// Throws a vela_exception with kResultFailed that records the place and the text of the condition.
#define VELA_THROW_IF(condition, message)                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        if (condition)                                                                                                 \
            throw ::velacore::config::vela_exception(message, ::velacore::kResultFailed, VELA_HERE(#condition));       \
    } while (false)
