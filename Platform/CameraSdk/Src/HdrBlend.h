#pragma once

#include "Planes.h"
#include "R3DSDK/Settings.h"

namespace R3DSDK {

/// Merges a row of the darker exposure into that of the normal one. Both are balanced and end at `inClipLevel`.
void BlendExposures(PixelRow ioNormal, PixelRow inDark, int inWidth, float inClipLevel,
                    const SdkHdrProcessingSettings& inSettings);

} // namespace R3DSDK
