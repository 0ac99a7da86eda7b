#include "velacore/Exception.h"

#include "velacore/Strings.h"

#include <cxxabi.h>

#include <memory>

namespace velacore::config {

void ThrowError(std::string_view inKey)
{
    throw vela_exception(UTF16ToUTF8(Localize(inKey)));
}

void DoThrowNullPtrException(const std::type_info& inType)
{
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(inType.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    throw vela_exception(std::string("Null pointer to ") + (name ? name.get() : inType.name()));
}

} // namespace velacore::config
