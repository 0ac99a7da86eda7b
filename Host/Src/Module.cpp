/*
 * Finds and loads the importer library, then brackets its use between imInit and imShutdown. A
 * Module sends its selectors through Call, which adds the standard parameters, and a bad answer to
 * imInit becomes a SelectorError with a readable reason.
 */
#include "Host/Module.h"

#include "Expect.h"
#include "Host/FrameCache.h"
#include "Host/Suites.h"
#include "HostApi/InstanceRecords.h"
#include "velacore/Threads.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <dlfcn.h>

#include <filesystem>

namespace Host {
namespace {

std::string DescribeResult(int inResult)
{
    switch (inResult)
    {
    case imCannotOpen:
        return ": the importer cannot read the file";
    case imOutOfMemory:
        return ": out of memory";
    case imCopyDiskFull:
        return ": the disk is full";
    case imCopyFailed:
        return ": a file could not be read or written";
    case imFailed:
        return "";
    default:
        return ": the importer answered " + std::to_string(inResult);
    }
}

} // namespace

XercesScope::XercesScope()
{
    xercesc::XMLPlatformUtils::Initialize();
}

XercesScope::~XercesScope()
{
    xercesc::XMLPlatformUtils::Terminate();
}

SelectorError::SelectorError(const std::string& inWhatFailed, int inResult)
    : std::runtime_error(inWhatFailed + DescribeResult(inResult)), mResult(inResult)
{
}

std::string GetModulePath()
{
    // Goes up two levels from the running program: /opt/x/bin/host gives /opt/x/lib/Kestrel.so.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib/Kestrel.so";
}

imEntry LoadImportEntry()
{
    // Never unloaded: a decoder's thread may still be on its way out of the module's code after the last selector.
    void* const library = dlopen(GetModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    // The lookup is skipped when loading failed, so that dlerror still describes the load.
    void* const entry = library ? dlsym(library, "xImportEntry") : nullptr;
    if (!entry)
        throw std::runtime_error(std::string("cannot load the importer: ") + dlerror());
    return reinterpret_cast<imEntry>(entry);
}

Module::Module(imEntry inEntry) : mEntry(inEntry)
{
    imInitRec record{};
    // If this throws, the destructor does not run, and no imShutdown is sent for a start that
    // failed.
    Expect(Call(imInit, &record), imInitDone, "cannot start the importer");
}

Module::~Module()
{
    // The order matters: work on the threads ends before the importer is told to shut down, and
    // the cache is emptied last, because it outlives the module and would keep the remaining
    // frames.
    velacore::threads::WaitUntilIdle();
    Call(imShutdown);
    GetFrameCache().Clear();
}

int Module::Call(int inSelector, void* ioParam1, void* ioParam2) const
{
    return mEntry(inSelector, GetStdParms(), ioParam1, ioParam2);
}

} // namespace Host
