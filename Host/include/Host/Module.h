#pragma once

#include "HostApi/Suites.h"

#include <stdexcept>
#include <string>

namespace Host {

/// The importer relies on its host to have Xerces initialised, from before the first selector until after the last.
class XercesScope
{
public:
    XercesScope();
    XercesScope(const XercesScope&) = delete;
    ~XercesScope();
};

/// The importer has answered a selector with a failure.
class SelectorError : public std::runtime_error
{
public:
    SelectorError(const std::string& inWhatFailed, int inResult);
    int GetResult() const { return mResult; }

private:
    int mResult;
};

/// ../lib/Kestrel.so, seen from the running program.
std::string GetModulePath();

/// Loads the module for the rest of the process, and sends it nothing. Throws when it cannot.
imEntry LoadImportEntry();

/// The importer from imInit to imShutdown. Its clips must go before it does.
class Module
{
public:
    /// A program that has the importer linked in passes its own entry.
    explicit Module(imEntry inEntry = LoadImportEntry());
    Module(const Module&) = delete;
    ~Module();

    int Call(int inSelector, void* ioParam1 = nullptr, void* ioParam2 = nullptr) const;

private:
    imEntry mEntry;
};

/// param1 of the selectors that take an index in its place.
inline void* IndexParam(std::intptr_t inIndex)
{
    return reinterpret_cast<void*>(inIndex);
}

} // namespace Host
