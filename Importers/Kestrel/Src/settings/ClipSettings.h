#pragma once

// The settings that a clip brings with it: the camera's, and those of its sidecar as that is on disk now.

#include "ImportOptions.h"
#include "VireoSDK/Clip.h"

namespace Kestrel {

ImageSettings GetAsShotImageSettings(const VireoSDK::Clip& inClip);
ImageSettings GetDefaultImageSettings(const VireoSDK::Clip& inClip);

/// A complete record of the clip's default settings. The sidecar's HDR choice is not part of it.
ImportOptions MakeDefaultImportOptions(const VireoSDK::Clip& inClip);

/// How a loaded LUT is named in a record.
struct LutName
{
    std::string_view mName; ///< The SDK's name; empty for no LUT.

    static LutName Of(SdkLutHandle inHandle);

    explicit operator bool() const { return !mName.empty(); }
    /// A name without a folder is that of a LUT which the clip's sidecar carries.
    bool IsSidecarLut() const;
    std::string_view AsLutPath() const { return IsSidecarLut() ? KestrelClient::kSidecarLutPath : mName; }
};

/// Names a LUT of the clip's settings in the record's path: empty for none. A name too long for the field names the
/// LUT of the clip's default settings as the sidecar's, and switches any other LUT off, with a trace: a record that
/// asked for a LUT it could not name would be developed without one.
void NameLutInRecord(const VireoSDK::Clip& inClip, SdkLutHandle inLut, ImportOptions& ioOptions);

/// The LUT that a path of a record stands for, loaded if need be; 0 when it stands for none.
SdkLutHandle LoadLutForPath(const VireoSDK::Clip& inClip, std::string_view inLutPath);

/// The LUT that a decode of the record applies; 0 for none.
SdkLutHandle GetAppliedLut(const VireoSDK::Clip& inClip, const ImportOptions& inOptions);

/// Whether developed frames are the SDK's picture upside down.
bool IsDevelopedFlipped(const VireoSDK::Clip& inClip, const ImportOptions& inOptions);

} // namespace Kestrel
