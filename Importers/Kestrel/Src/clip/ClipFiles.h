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

/// The path of the ".cube" file that the sidecar names; empty when it names none, cannot be read, or names one by a
/// path longer than the system takes.
velacore::UTF16String GetLutPathOfSidecar(velacore::UTF16View inSidecarPath);

/// The creative LUT's path as the sidecar writes it; empty when it names none or cannot be read.
velacore::UTF16String ReadVmdCreativeLutPath(velacore::UTF16View inSidecarPath);

/// The sidecar that the SDK reads and writes for the clip at the path, whether or not it is there; empty for no path.
velacore::UTF16String GetSidecarPath(std::string_view inClipPath);

/// True for a sidecar that is there in any form but is no document that can be read, whatever the reason: the SDK
/// writes nothing over it.
bool IsUnreadableSidecar(velacore::UTF16View inSidecarPath);

/// With exactly one separator between them. An empty folder gives the name alone.
velacore::UTF16String JoinPath(velacore::UTF16View inFolder, velacore::UTF16View inName);

} // namespace Kestrel
