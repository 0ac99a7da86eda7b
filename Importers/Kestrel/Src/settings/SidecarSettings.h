#pragma once

#include "ImportOptions.h"
#include "ThreadSafeClip.h"

namespace Kestrel {

/// Takes the sidecar's HDR choice into the record's mode and blend. A sidecar that makes none gives the first
/// track; only a blend changes mHDRBlend. Without a clip nothing changes.
void UpdateHDRSettingsFromRMD(const ClipPtr& inClip, ImportOptions& ioOptions);

/// The SDK's form of the record's blend.
SdkHdrProcessingSettings MakeHdrBlendSettings(const ImportOptions& inOptions);

enum class SidecarSaveResult
{
    Saved,
    LutNotFound, ///< Nothing was written: the save would have dropped the LUT from the sidecar.
    WriteFailed,
};

/// Writes the record's image settings, with the LUT that a decode applies, and its HDR choice.
SidecarSaveResult SaveToSidecar(const R3DSDK::Clip& inClip, const ImportOptions& inOptions);

} // namespace Kestrel
