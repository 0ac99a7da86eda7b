#pragma once

#include "ImportOptions.h"
#include "VireoSDK/Settings.h"

#include <span>

namespace Kestrel {

/// First limits the SDK's record, in place, and replaces a gamma curve or colour space that the lists lack.
/// The block's reserved bytes are left alone.
ImageSettings& ImportOptionsFromSDKSettings(ImageSettings& ioSettings, SdkImageProcessingSettings& ioSdkSettings);
/// The same into a new block.
ImageSettings ImportOptionsFromSDKSettings(SdkImageProcessingSettings inSdkSettings);

/// Limits nothing, and passes on the block's LUT handle as it is.
SdkImageProcessingSettings SDKSettingsFromImportOptions(const ImageSettings& inSettings);

void CopyLiftGammaGainFromSDKSettings(const SdkImageProcessingSettings& inSdkSettings, ImageSettings& ioSettings);
/// The red, green and blue curves; not the luma curve.
void CopyCurvesFromSDKSettings(const SdkImageProcessingSettings& inSdkSettings, ImageSettings& ioSettings);

/// Takes the fields that lie wholly inside `inBytes`, which are a stored block's bytes from `inFirstByte` on.
void TakeStoredSettings(std::span<const std::byte> inBytes, std::size_t inFirstByte, ImageSettings& ioSettings);

} // namespace Kestrel
