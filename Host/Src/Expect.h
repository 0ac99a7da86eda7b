/*
 * Turns an unexpected selector result into a SelectorError that carries it.
 */
#pragma once

#include "Host/Module.h"

namespace Host {

inline void Expect(int inResult, imResult inExpected, const char* inWhatFailed)
{
    if (inResult != inExpected)
        throw SelectorError(inWhatFailed, inResult);
}

} // namespace Host
