#pragma once

#include <cstdint>
#include <string>

namespace VireoSDK {

/// The timecode of a frame, without dropped numbers, wrapping at midnight. `inStart` is "HH:MM:SS:FF" with FF in
/// single frames at any rate; a field that is no number counts as 0.
std::string FormatTimecode(std::string_view inStart, std::uint64_t inFrame, float inFrameRate);

} // namespace VireoSDK
