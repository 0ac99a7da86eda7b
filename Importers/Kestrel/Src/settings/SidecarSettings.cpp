#include "SidecarSettings.h"

#include "ClipFiles.h"
#include "ClipSettings.h"
#include "Kiln/File.h"
#include "SettingsConversion.h"
#include "VireoSDK/SidecarLimits.h"
#include "velacore/Timing.h"

#include <algorithm>
#include <filesystem>

namespace Kestrel {

using namespace KestrelClient;

namespace {

using velacore::config::Localize;
using velacore::debug::profiler::ProfileDataLog;
using velacore::debug::profiler::ScopedProfiler;

constexpr ProfileDataLog kUpdateProfile{"Kestrel::UpdateHDRSettingsFromVMD"};
constexpr ProfileDataLog kSdkCallProfile{"Kestrel::UpdateHDRSettingsFromVMD - GetVmdHdrProcessingSettings()"};

std::optional<ScopedProfiler> ProfileIfAsked(const ProfileDataLog& inLog)
{
    if (!velacore::debug::profiler::IsProfiling())
        return std::nullopt;
    return std::optional<ScopedProfiler>(std::in_place, inLog);
}

VireoSDK::Status WriteHDRChoice(const VireoSDK::Clip& inClip, const ImportOptions& inOptions)
{
    if (inOptions.BlendsHDRTracks())
        return inClip.WriteVmdHdrSettings(true, MakeHdrBlendSettings(inOptions), 0);
    return inClip.WriteVmdHdrSettings(false, {}, std::int64_t{inOptions.mHDRMode} - kHDRFirstTrack);
}

/// The sidecar's path and what its state has prevented, when the clip's sidecar is there but cannot be read.
std::optional<velacore::UTF16String> DescribeUnreadableSidecar(const ClipPtr& inClip, std::string_view inPrevented)
{
    const velacore::UTF16String sidecar = GetSidecarPath(GetClipPath(inClip));
    if (!IsUnreadableSidecar(sidecar))
        return std::nullopt;
    return sidecar + Localize(inPrevented);
}

/// Why a write of the sidecar fails, as the SDK, which answers only that it failed, would have met it: a file of the
/// size that it would write, made beside the sidecar and let go, and the free space of the folder. kResultOK when
/// neither shows a reason.
velacore::Result FindWriteFailure(const ClipPtr& inClip)
{
    // More than the settings, the LUT and the HDR choice that a save adds.
    constexpr std::size_t kRoomForOurModule = 4 << 10;

    const velacore::UTF16String sidecar = GetSidecarPath(GetClipPath(inClip));
    if (sidecar.empty())
        return velacore::kResultOK;
    Kiln::File present;
    const std::uint64_t presentBytes = velacore::ResultFailed(present.Open(sidecar)) ? 0 : present.SizeOnDisk();
    const std::string trialBytes(
        std::min<std::uint64_t>(presentBytes, VireoSDK::sidecar::kMostBytes) + kRoomForOurModule, ' ');

    // Without a Close the trial never takes the sidecar's place, and goes with its object.
    Kiln::File trial;
    velacore::Result result = trial.Create(sidecar);
    if (!velacore::ResultFailed(result))
        result = trial.Write(trialBytes.data(), trialBytes.size());
    if (velacore::ResultFailed(result))
        return result;

    std::error_code error;
    const std::filesystem::space_info space =
        std::filesystem::space(std::filesystem::path(velacore::UTF16ToUTF8(sidecar)).parent_path(), error);
    return !error && space.available < trialBytes.size() ? velacore::kResultDiskFull : velacore::kResultOK;
}

velacore::UTF16String DescribeFailedWrite(velacore::Result inFileFailure)
{
    if (!velacore::ResultFailed(inFileFailure))
        return Localize(
            "$$$/TesseraUI/KestrelSetupDialog/SaveVMDFailed=The settings could not be written to the clip's VMD file.");
    return Localize("$$$/TesseraUI/KestrelSetupDialog/SaveVMDFailedBecause=The settings could not be written to the "
                    "clip's VMD file: ") +
           velacore::UTF8ToUTF16(Kiln::DescribeFileResult(inFileFailure));
}

} // namespace

void UpdateHDRSettingsFromVMD(const ClipPtr& inClip, ImportOptions& ioOptions)
{
    const auto profiler = ProfileIfAsked(kUpdateProfile);
    if (!inClip)
        return;

    SdkHdrProcessingSettings blend;
    std::uint64_t track = 0;
    const VireoSDK::VmdHdrChoice choice = [&] {
        const auto callProfiler = ProfileIfAsked(kSdkCallProfile);
        return inClip->GetVmdHdrProcessingSettings(blend, track);
    }();

    ioOptions.mHDRMode = kHDRFirstTrack;
    if (choice == VireoSDK::kVmdHdrSingleTrack)
    {
        const std::uint64_t lastTrack = std::max(inClip->GetVideoTrackCount(), 1u) - 1;
        ioOptions.mHDRMode += static_cast<std::int32_t>(std::min(track, lastTrack));
    }
    else if (choice == VireoSDK::kVmdHdrBlend)
    {
        ioOptions.mHDRMode = blend.mBlendKind == SdkHdrBlendKind::SmoothMotion ? kHDRSmoothMotion : kHDRSimpleBlend;
        ioOptions.mHDRBlend = blend.mBias;
    }
}

SdkHdrProcessingSettings MakeHdrBlendSettings(const ImportOptions& inOptions)
{
    return {.mBlendKind =
                inOptions.mHDRMode == kHDRSmoothMotion ? SdkHdrBlendKind::SmoothMotion : SdkHdrBlendKind::Simple,
            .mBias = inOptions.mHDRBlend};
}

std::optional<velacore::UTF16String> SaveToSidecar(const ClipPtr& inClip, const ImportOptions& inOptions)
{
    // Else its LUT, which the SDK could not find in it, would be reported as the reason.
    if (auto unreadable = DescribeUnreadableSidecar(
            inClip,
            "$$$/TesseraUI/KestrelSetupDialog/SaveVMDUnreadable= could not be read. The settings were not saved."))
        return unreadable;

    SdkImageProcessingSettings settings = SDKSettingsFromImportOptions(inOptions.mImageSettings);
    if (settings.mLutEnabled)
    {
        settings.mLutHandle = GetAppliedLut(*inClip, inOptions);
        if (settings.mLutHandle == 0)
            return Localize("$$$/TesseraUI/KestrelSetupDialog/SaveVMDNoLUT=The settings were not saved: their LUT "
                            "cannot be loaded.");
    }

    if (inClip->WriteVmdSettings(settings) != VireoSDK::kStatusOK ||
        WriteHDRChoice(*inClip, inOptions) != VireoSDK::kStatusOK)
        return DescribeFailedWrite(FindWriteFailure(inClip));
    return std::nullopt;
}

std::optional<velacore::UTF16String> CheckReloadFromSidecar(const ClipPtr& inClip)
{
    return DescribeUnreadableSidecar(
        inClip,
        "$$$/TesseraUI/KestrelSetupDialog/ReloadVMDUnreadable= could not be read. The settings were not changed.");
}

} // namespace Kestrel
