#pragma once

#include "ImportOptions.h"
#include "ThreadSafeClip.h"

namespace Kestrel {

/// When the LUT is on and the record has a path, puts a live handle for that path into the settings; 0 when it
/// cannot be loaded. A file that a path names is loaded once in a process, and one that failed again once it has
/// changed. The sidecar's LUT follows the clip's sidecar and the file that it or the camera names: a frame looks at
/// their stamps, and a file that keeps changing is read again at most every quarter of a second, by one frame while
/// those that come meanwhile wait for its answer: a frame that is resolved after another never gets an older LUT.
/// A LUT file that cannot be read while it still changes keeps the look before. A LUT that the record or a clip's
/// sidecar names and that cannot be loaded is traced at level 1, with its path and why, once for each change of its
/// file. For any thread; it may wait for another thread's look.
void ResolveLutHandle(const ClipPtr& inClip, const ImportOptions& inOptions, SdkImageProcessingSettings& ioSettings);

/// The record's settings as a decode hands them to the SDK.
SdkImageProcessingSettings MakeDecodeSettings(const ClipPtr& inClip, const ImportOptions& inOptions);

/// Whether a decode of the record now goes without the LUT that the record switches on and names. For any thread.
bool IsLutDropped(const ClipPtr& inClip, const ImportOptions& inOptions);

} // namespace Kestrel
