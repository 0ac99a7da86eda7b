#pragma once

#include "ImportOptions.h"
#include "ThreadSafeClip.h"
#include "velacore/Strings.h"

#include <optional>

namespace Kestrel {

/// Takes the sidecar's HDR choice into the record's mode and blend. A sidecar that makes none gives the first
/// track; only a blend changes mHDRBlend. Without a clip nothing changes.
void UpdateHDRSettingsFromVMD(const ClipPtr& inClip, ImportOptions& ioOptions);

/// The SDK's form of the record's blend.
SdkHdrProcessingSettings MakeHdrBlendSettings(const ImportOptions& inOptions);

/// Writes the record's image settings, with the LUT that a decode applies, and its HDR choice. When that fails, it
/// answers why, for the user. A LUT that is on but cannot be loaded is a failure: the save would drop it. A sidecar
/// that cannot be read is never written over.
[[nodiscard]] std::optional<velacore::UTF16String> SaveToSidecar(const ClipPtr& inClip, const ImportOptions& inOptions);

/// Why the clip's own settings, as its files give them now, cannot take the place of the record's; for the user.
/// Nothing when they can. A sidecar that is there but cannot be read would give the camera's settings in silence.
[[nodiscard]] std::optional<velacore::UTF16String> CheckReloadFromSidecar(const ClipPtr& inClip);

} // namespace Kestrel
