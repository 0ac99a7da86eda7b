// The input is the settings record that a host has stored with a clip, of any version or none.

#include "Harness.h"
#include "Migration.h"
#include "SaneRecord.h"

#include <cstring>

using namespace Fuzzing;
using namespace KestrelClient;

namespace {

void CheckMigration(std::string_view inStored, const Host::Clip& inClip, std::int32_t inTracks)
{
    const Kestrel::ImportOptions options = GetCheckedOptions(inClip);
    REQUIRE(inTracks > 1 || options.mHDRMode == kHDRFirstTrack);
    REQUIRE(Kestrel::IsSaneRecord(options, static_cast<std::uint32_t>(inTracks)));

    if (Kestrel::IsCurrentRecord(std::as_bytes(std::span(inStored))))
    {
        // A record that a decode could develop keeps its settings; another has what it could not given a value.
        Kestrel::ImportOptions stored;
        std::memcpy(&stored, inStored.data(), sizeof stored);
        constexpr std::size_t kSettingsEnd = offsetof(Kestrel::ImportOptions, mPresetName);
        if (Kestrel::IsSaneRecord(stored, static_cast<std::uint32_t>(inTracks)))
            REQUIRE(inClip.GetOptions().starts_with(inStored.substr(0, kSettingsEnd)));
        return;
    }
    CheckReservedBytes(options);
    REQUIRE(options.mTrackCount == inTracks);
}

void FuzzClip(std::string_view inStored, Host::Clip& ioClip, std::int32_t inTracks)
{
    ioClip.LoadOptions(inStored);
    CheckMigration(inStored, ioClip, inTracks);

    const std::string migrated = ioClip.GetOptions();
    ioClip.LoadOptions(migrated);
    REQUIRE(ioClip.GetOptions() == migrated);
    REQUIRE(ioClip.GetTimecode().mPresetName.IsTerminated());

    // No value of a setting keeps a frame from being decoded, but for a track that the clip does not have.
    const bool hasTrack = GetCheckedOptions(ioClip).mHDRMode < kHDRFirstTrack + inTracks;
    const CvPixelFormat format = inTracks > 1 ? CvPixelFormat::BGRX32f : CvPixelFormat::BGRX8u;
    REQUIRE(SucceedsUnless(imFailed, [&] { CheckDevelopedFrame(ioClip, format); }) == hasTrack);
    REQUIRE(SucceedsUnless(imFailed, [&] { CheckRawFrame(ioClip); }) || !hasTrack);
}

} // namespace

void Fuzz(std::string_view inInput)
{
    // They stay open: starting a decoder's threads takes longer than all the rest.
    static Host::Clip sPlainClip(GetModule(), MakeTinyClip("plain.vrw", 1));
    static Host::Clip sHdrClip(GetModule(), MakeTinyClip("hdr.vrw", 2));
    static const std::string sSidecar = Testing::WriteFile(GetFolder() / "hdr.vmd", Testing::SidecarNaming(kLutName));

    FuzzClip(inInput, sPlainClip, 1);
    FuzzClip(inInput, sHdrClip, 2);
}
