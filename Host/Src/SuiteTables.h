#pragma once

// The tables that live beside the state they serve. All are constants, so none is ever destroyed.

#include "Host/Suites.h"

namespace Host {

extern const MemoryFuncs kMemoryFuncs;
extern const StringSuite kStringSuite;
extern const FrixSuite kFrixSuite;
extern const FrixCacheSuite kFrixCacheSuite;
extern const ImageProcessingSuite kImageProcessingSuite;
extern const TransmitSuite kTransmitSuite;

} // namespace Host
