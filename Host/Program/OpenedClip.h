#pragma once

#include "Commands.h"
#include "Host/Clip.h"

namespace Host {

/// What a command does with the file of --options. One that writes it can do without it at first.
enum class OptionsUse
{
    Read,
    Write
};

/// The command line's clip with its stored record, and all that must live as long as it does.
class OpenedClip
{
public:
    explicit OpenedClip(const Arguments& inArguments, OptionsUse inUse = OptionsUse::Read);

    Clip& operator*() { return mClip; }
    Clip* operator->() { return &mClip; }

private:
    XercesScope mXerces;
    Module mModule;
    Clip mClip;
};

} // namespace Host
