/*
 * Turns what the SDK reports about a clip into the importer's own records, and translates LUTs
 * between SDK handles and the paths that records hold. NameLutInRecord writes such a path, and
 * GetAppliedLut resolves it again through LoadLutForPath. The path kSidecarLutPath is a marker,
 * not a file: it stands for the LUT of the clip's default settings.
 */
#include "ClipSettings.h"

#include "HostServices.h"
#include "SettingsConversion.h"
#include "ThreadSafeClip.h"
#include "velacore/Diagnostics.h"
#include "velacore/FileUtils.h"

namespace Kestrel {

ImageSettings GetAsShotImageSettings(const VireoSDK::Clip& inClip)
{
    SdkImageProcessingSettings settings;
    inClip.GetAsShotSettings(settings);
    return ImportOptionsFromSDKSettings(settings);
}

ImageSettings GetDefaultImageSettings(const VireoSDK::Clip& inClip)
{
    SdkImageProcessingSettings settings;
    inClip.GetDefaultSettings(settings);
    return ImportOptionsFromSDKSettings(settings);
}

ImportOptions MakeDefaultImportOptions(const VireoSDK::Clip& inClip)
{
    ImportOptions options{};
    options.mVersion = ImportOptions::kCurrentVersion;
    options.mTimecodePreference = inClip.GetMetadataInt("user_timecode_preference");
    options.mPresetName.Set(KestrelClient::kPresetAsShot);
    options.mUseCameraOrientation = 1;
    options.mHDRMode = KestrelClient::kHDRFirstTrack;
    options.mTrackCount = static_cast<std::int32_t>(inClip.GetVideoTrackCount());
    options.mOriginalWidth = static_cast<std::int32_t>(inClip.GetWidth());
    options.mOriginalHeight = static_cast<std::int32_t>(inClip.GetHeight());
    options.mImageSettings = GetDefaultImageSettings(inClip);
    // Has to follow the assignment of the image settings: it reads their LUT handle and may clear
    // mLutEnabled, which a later assignment would overwrite.
    NameLutInRecord(inClip, options.mImageSettings.mLutHandle, options);
    return options;
}

void NameLutInRecord(const VireoSDK::Clip& inClip, SdkLutHandle inLut, ImportOptions& ioOptions)
{
    const LutName lut = LutName::Of(inLut);
    // The order of the cases matters: a path that fits is stored as it is, and only a longer one
    // is compared with the default LUT, whose marker leads LoadLutForPath back to the same handle.
    if (const std::string_view path = lut.AsLutPath(); ioOptions.mLutPath.Fits(path))
        ioOptions.mLutPath.SetPath(path);
    else if (inLut == GetDefaultImageSettings(inClip).mLutHandle)
        ioOptions.mLutPath.SetPath(KestrelClient::kSidecarLutPath);
    else
    {
        VELA_TRACE(kTraceKestrel, 1,
                   "The LUT is switched off: a settings record cannot hold its path of " << path.size() << " bytes, "
                                                                                         << path);
        ioOptions.mLutPath.SetPath("");
        ioOptions.mImageSettings.mLutEnabled = 0;
    }
}

LutName LutName::Of(SdkLutHandle inHandle)
{
    // Handle 0 is not looked up, and a null name becomes empty text, since a string view must not
    // be made from a null pointer. The result refers to the SDK's text and does not copy it.
    const char* name = inHandle != 0 ? VireoSDK::GetLutName(inHandle) : nullptr;
    return {name ? name : ""};
}

bool LutName::IsSidecarLut() const
{
    const velacore::UTF16String name = velacore::UTF8ToUTF16(mName);
    // A name equal to its own file name has no folder: "look.cube" passes, while "luts/look.cube"
    // is cut to "look.cube" and differs.
    return !name.empty() && velacore::utility::FileUtils::GetPathFileName(name) == name;
}

SdkLutHandle LoadLutForPath(const VireoSDK::Clip& inClip, std::string_view inLutPath)
{
    // The copy supplies the terminating null that a string view does not promise.
    if (inLutPath != KestrelClient::kSidecarLutPath)
        return inClip.LoadLut(std::string(inLutPath).c_str());

    SdkImageProcessingSettings defaults;
    inClip.GetDefaultSettings(defaults);
    return defaults.mLutHandle;
}

SdkLutHandle GetAppliedLut(const VireoSDK::Clip& inClip, const ImportOptions& inOptions)
{
    if (!inOptions.mImageSettings.mLutEnabled)
        return 0;

    const std::string_view path = inOptions.mLutPath.GetPath();
    // The record's path takes precedence; the handle in the image settings counts only when the
    // path is empty.
    const SdkLutHandle handle = path.empty() ? inOptions.mImageSettings.mLutHandle : LoadLutForPath(inClip, path);
    // A handle without a name in the SDK is treated as no LUT.
    return LutName::Of(handle) ? handle : 0;
}

bool IsDevelopedFlipped(const VireoSDK::Clip& inClip, const ImportOptions& inOptions)
{
    return inOptions.mUseCameraOrientation && IsFlippedVertically(inClip);
}

} // namespace Kestrel
