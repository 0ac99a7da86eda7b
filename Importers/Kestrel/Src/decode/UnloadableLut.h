#pragma once

#include "velacore/Strings.h"

#include <string>

namespace Kestrel {

/// Why the SDK gave no LUT for the file at the path, as far as the file shows it: the SDK itself does not say. For
/// a path that a sidecar names, pass the sidecar's folder, from which a relative path is read. For any thread.
std::string DescribeUnloadableLut(velacore::UTF16View inPath, velacore::UTF16View inFolder = {});

} // namespace Kestrel
