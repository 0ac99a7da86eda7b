#pragma once

#include "ImportOptions.h"
#include "ThreadSafeClip.h"

namespace Kestrel {

/// When the LUT is on and the record has a path, puts a live handle for that path into the settings; 0 when it
/// cannot be loaded. A file is loaded once in a process. A LUT that a clip's sidecar names and that cannot be
/// loaded is traced once for that clip. For any thread.
void ResolveLutHandle(const ClipPtr& inClip, const ImportOptions& inOptions, SdkImageProcessingSettings& ioSettings);

/// The record's settings as a decode hands them to the SDK.
SdkImageProcessingSettings MakeDecodeSettings(const ClipPtr& inClip, const ImportOptions& inOptions);

} // namespace Kestrel
