/*
 * Fills a clip's processing settings in layers and stores changed ones. The clip's own metadata
 * comes first, the sidecar's content is laid over it, and the LUT is resolved last from whichever
 * of the two names one. While the clip is not loaded, the readers leave the caller's arguments as
 * they were.
 */
#include "ClipImplementation.h"
#include "Luts.h"

namespace VireoSDK {
namespace {

void SetLut(Settings& ioSettings, const ClipFile& inFile, const LutChoice& inChoice)
{
    // The LUT is looked for in the folder that holds the clip.
    ioSettings.mLutHandle = LoadLutNamedIn(inFile.GetPath().parent_path(), inChoice.mPath);
    // Handle 0 means that there is no LUT, which stays off even if the choice enables it.
    ioSettings.mLutEnabled = ioSettings.mLutHandle != 0 && inChoice.mEnabled;
}

LutChoice GetAsShotLut(const ClipFile& inFile)
{
    return {std::string(inFile.GetMetadata().GetText(Keys::kLutFile)), true};
}

} // namespace

void Clip::GetAsShotSettings(Settings& ioSettings) const
{
    if (!mImplementation->IsLoaded())
        return;
    const ClipFile& file = mImplementation->mFile;
    ioSettings = ReadAsShotSettings(file.GetMetadata());
    SetLut(ioSettings, file, GetAsShotLut(file));
}

void Clip::GetDefaultSettings(Settings& ioSettings) const
{
    if (!mImplementation->IsLoaded())
        return;
    const ClipFile& file = mImplementation->mFile;
    const std::shared_ptr<const SidecarContent> sidecar = mImplementation->mSidecar->Read();
    ioSettings = ReadAsShotSettings(file.GetMetadata());
    sidecar->ApplyTo(ioSettings);
    // The sidecar's choice replaces the as-shot one whole, its enabled flag included, so a sidecar
    // can also switch the clip's LUT off.
    SetLut(ioSettings, file, sidecar->mLut.value_or(GetAsShotLut(file)));
}

VmdHdrChoice Clip::GetVmdHdrProcessingSettings(SdkHdrProcessingSettings& outSettings, std::uint64_t& outTrack) const
{
    if (!mImplementation->IsLoaded())
        return kVmdHdrNotSet;
    // Copied, since the pointer that Read answers is held only for this statement.
    const HdrChoice choice = mImplementation->mSidecar->Read()->mHdr;
    if (choice.mKind == kVmdHdrBlend)
        outSettings = choice.mBlend;
    if (choice.mKind == kVmdHdrSingleTrack)
        outTrack = choice.mTrack;
    return choice.mKind;
}

Status Clip::WriteVmdSettings(const Settings& inSettings) const
{
    return mImplementation->IsLoaded() ? mImplementation->mSidecar->Write(inSettings) : kStatusNotLoaded;
}

Status Clip::WriteVmdHdrSettings(bool inBlend, const SdkHdrProcessingSettings& inSettings, std::int64_t inTrack) const
{
    if (!mImplementation->IsLoaded())
        return kStatusNotLoaded;
    // Blending needs no track, so -1 passes with it and becomes 2^64 - 1 in the choice.
    if (!inBlend && inTrack < 0)
        return kStatusInvalidArgument;
    const HdrChoice choice{inBlend ? kVmdHdrBlend : kVmdHdrSingleTrack, inSettings,
                           static_cast<std::uint64_t>(inTrack)};
    return mImplementation->mSidecar->Write(choice);
}

SdkLutHandle Clip::LoadLut(const char* inPath) const
{
    return LoadLutFile(inPath, 0);
}

} // namespace VireoSDK
