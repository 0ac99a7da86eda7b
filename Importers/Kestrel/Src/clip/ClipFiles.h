#pragma once

#include "ThreadSafeClip.h"
#include "velacore/Strings.h"

#include <vector>

namespace Kestrel {

using PathList = std::vector<velacore::UTF16String>;

/// The files that make up the clip at the path: its segments and its sidecar, but no LUT. The clip may be null.
PathList ListClipFiles(const ClipPtr& inClip, const velacore::UTF16String& inPath);

/// The path of the ".cube" file that the last sidecar among the files names; empty when there is none.
velacore::UTF16String FindSidecarLutPath(const PathList& inFiles);

/// The creative LUT's path as the sidecar writes it; empty when it names none or cannot be read.
velacore::UTF16String ReadRmdCreativeLutPath(velacore::UTF16View inSidecarPath);

/// With exactly one separator between them. An empty folder gives the name alone.
velacore::UTF16String JoinPath(velacore::UTF16View inFolder, velacore::UTF16View inName);

} // namespace Kestrel
