#pragma once

#include "Planes.h"
#include "VireoSDK/Settings.h"

namespace VireoSDK {

/// Merges a row of the darker exposure into that of the normal one. Both are balanced and end at `inClipLevel`.
void BlendExposures(PixelRow ioNormal, PixelRow inDark, int inWidth, float inClipLevel,
                    const SdkHdrProcessingSettings& inSettings);

} // namespace VireoSDK
