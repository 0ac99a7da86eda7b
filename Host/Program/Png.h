#pragma once

#include "Media/Halcyon.h"

#include <string>

namespace Host {

/// Writes a developed frame upright, with 8 bits a channel, all or nothing. Needs no display; for any thread.
void WritePng(const std::string& inPath, const HC::VideoFrameRef& inFrame);

} // namespace Host
