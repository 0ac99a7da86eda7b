#pragma once

#include "ImportOptions.h"
#include "R3DSDK/Clip.h"

namespace Kestrel {

/// When the LUT is on and the record has a path, puts a live handle for that path into the settings; 0 when it
/// cannot be loaded. A file is loaded once in a process. For any thread.
void ResolveLutHandle(const R3DSDK::Clip& inClip, const ImportOptions& inOptions,
                      SdkImageProcessingSettings& ioSettings);

/// The record's settings as a decode hands them to the SDK.
SdkImageProcessingSettings MakeDecodeSettings(const R3DSDK::Clip& inClip, const ImportOptions& inOptions);

} // namespace Kestrel
