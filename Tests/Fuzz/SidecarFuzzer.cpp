// The input is the sidecar of an HDR clip that has a LUT beside it.

#include "Harness.h"
#include "Support/Bytes.h"
#include "VireoSDK/Clip.h"

#include <strings.h>

using namespace Fuzzing;
using Kestrel::ImportOptions;
using Testing::AsBytes;

namespace {

/// Hosts collect what is listed: a sidecar may add a LUT, and must add the one that it applies. The SDK reads the
/// sidecar apart from the plug-in, and must find the LUT beside the clip exactly when the plug-in lists it.
void CheckFileList(const Host::Clip& inClip, const std::string& inClipPath, const std::string& inSidecarPath)
{
    constexpr std::string_view kLutExtension = ".cube";

    SdkImageProcessingSettings settings;
    VireoSDK::Clip(inClipPath.c_str()).GetDefaultSettings(settings);
    const std::vector<std::string> files = inClip.ListFiles();
    // The folder gives its files in name order, and the sidecar's extension comes before the clip's.
    REQUIRE(files.size() >= 2 && files[0] == inSidecarPath && files[1] == inClipPath);
    if (files.size() == 2)
    {
        REQUIRE(!GetCheckedOptions(inClip).mImageSettings.mLutEnabled);
        REQUIRE(settings.mLutHandle == 0);
        return;
    }
    const std::string& lut = files.back();
    REQUIRE(files.size() == 3 && lut.size() > kLutExtension.size());
    REQUIRE(strcasecmp(&lut[lut.size() - kLutExtension.size()], kLutExtension.data()) == 0);
    std::error_code error;
    REQUIRE(std::filesystem::equivalent(lut, GetFolder() / kLutName, error) == (settings.mLutHandle != 0));
}

/// A save either fails and leaves the file alone, or makes the record the clip's default.
void CheckSave(Host::Clip& ioClip, const std::string& inSidecarPath, std::string_view inSidecar)
{
    ImportOptions edited = GetCheckedOptions(ioClip);
    edited.mImageSettings.mKelvin = 4321;
    edited.mHDRMode = edited.BlendsHDRTracks() ? KestrelClient::kHDRFirstTrack : KestrelClient::kHDRSmoothMotion;
    edited.mHDRBlend = edited.BlendsHDRTracks() ? 0.25f : 0;
    ioClip.LoadOptions(AsBytes(edited));

    if (!SucceedsUnless(imFailed, [&] { ioClip.RunSettingsCommand(imCommandSaveSidecar); }))
    {
        REQUIRE(Testing::ReadFile(inSidecarPath) == inSidecar);
        return;
    }
    ioClip.LoadOptions({});
    ImportOptions saved = GetCheckedOptions(ioClip);
    if (!edited.mImageSettings.mLutEnabled)
    {
        // Which LUT is the one that is off need not be kept.
        saved.mImageSettings.mLutHandle = edited.mImageSettings.mLutHandle;
        saved.mLutPath = edited.mLutPath;
    }
    REQUIRE(AsBytes(saved) == AsBytes(edited));
}

} // namespace

void Fuzz(std::string_view inInput)
{
    static const std::string sClipPath = MakeTinyClip("clip.vrw", 2);
    const std::string sidecarPath = Testing::WriteFile(GetFolder() / "clip.vmd", inInput);

    Host::Clip clip(GetModule(), sClipPath);
    CheckReservedBytes(GetCheckedOptions(clip));
    CheckFileList(clip, sClipPath, sidecarPath);
    CheckDevelopedFrame(clip, CvPixelFormat::BGRX32f, /*inScale=*/16);
    CheckSave(clip, sidecarPath, inInput);
}
