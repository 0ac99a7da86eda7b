/*
 * Turns pixel format codes into text by reading the bytes of the enum value, in memory order, as
 * characters.
 */
#pragma once

#include "HostApi/Codes.h"

#include <string>
#include <vector>

namespace Host {

inline std::string NamePixelFormat(CvPixelFormat inFormat)
{
    // The length is given explicitly because the value has no terminating zero behind it.
    return {reinterpret_cast<const char*>(&inFormat), sizeof inFormat};
}

/// With a space between two names.
inline std::string NamePixelFormats(const std::vector<CvPixelFormat>& inFormats)
{
    std::string names;
    for (const CvPixelFormat format : inFormats)
        names += (names.empty() ? "" : " ") + NamePixelFormat(format);
    return names;
}

} // namespace Host
