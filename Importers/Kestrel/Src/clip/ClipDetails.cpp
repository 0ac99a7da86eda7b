/*
 * Builds a readable, localized text about a clip, with one line for each detail. Some lines come
 * from tables that pair a label with an SDK metadata item, and are left out when the clip lacks
 * the item. The others are composed from the clip info or need their value translated first.
 * MakeClipDetailsText joins the groups and so fixes their order.
 */
#include "ClipDetails.h"

#include "velacore/Strings.h"

#include <span>

namespace Kestrel {
namespace {

// The label is a localization key followed by an equals sign and the English text. That text ends
// in a colon and a space, because Line puts the value directly behind it. The item is the name
// under which the SDK keeps the value.
struct MetadataLine
{
    const char* mLabel;
    const char* mItem;
};

// The rows appear in the text in table order. The items are split over several tables because the
// lines made by other functions stand between the groups.
constexpr MetadataLine kCameraLines[] = {
    {"$$$/Tessera/Importers/Kestrel/RecordingFormat=Recording Format: ", "vrwcode"},
    {"$$$/Tessera/Importers/Kestrel/FirmwareVersion=Camera Firmware Version: ", "camera_firmware_version"},
    {"$$$/Tessera/Importers/Kestrel/CameraSensor=Camera Sensor: ", "sensor_name"},
};

constexpr MetadataLine kRecordingLines[] = {
    {"$$$/Tessera/Importers/Kestrel/CameraID=Camera ID: ", "camera_id"},
    {"$$$/Tessera/Importers/Kestrel/ClipID=Clip ID: ", "clip_id"},
    {"$$$/Tessera/Importers/Kestrel/Brightness=Brightness: ", "brightness"},
    {"$$$/Tessera/Importers/Kestrel/Contrast=Contrast: ", "contrast"},
    {"$$$/Tessera/Importers/Kestrel/DigitalGainBlue=Digital Gain Blue: ", "digital_gain_blue"},
    {"$$$/Tessera/Importers/Kestrel/DigitalGainGreen=Digital Gain Green: ", "digital_gain_green"},
    {"$$$/Tessera/Importers/Kestrel/DigitalGainRed=Digital Gain Red: ", "digital_gain_red"},
    {"$$$/Tessera/Importers/Kestrel/ExposureCompensation=Exposure Compensation: ", "exposure_compensation"},
    {"$$$/Tessera/Importers/Kestrel/ExposureTime=Exposure Time: ", "exposure_time"},
    {"$$$/Tessera/Importers/Kestrel/GenLockSetting=GenLock Setting: ", "genlock_setting"},
    {"$$$/Tessera/Importers/Kestrel/GMTDate=GMT Date: ", "gmt_date"},
    {"$$$/Tessera/Importers/Kestrel/GMTTime=GMT Time: ", "gmt_time"},
    {"$$$/Tessera/Importers/Kestrel/ISO=ISO: ", "iso"},
    {"$$$/Tessera/Importers/Kestrel/JamSyncSetting=Jam Sync Setting: ", "jamsync_setting"},
    {"$$$/Tessera/Importers/Kestrel/LocalDate=Local Date: ", "local_date"},
    {"$$$/Tessera/Importers/Kestrel/LocalTime=Local Time: ", "local_time"},
    {"$$$/Tessera/Importers/Kestrel/Saturation=Saturation: ", "saturation"},
    {"$$$/Tessera/Importers/Kestrel/Shadow=Shadow: ", "shadow"},
    {"$$$/Tessera/Importers/Kestrel/ShutterDegrees=Shutter Degrees: ", "shutter_degrees"},
    {"$$$/Tessera/Importers/Kestrel/ShutterFractions=Shutter Fractions: ", "shutter_fractions"},
    {"$$$/Tessera/Importers/Kestrel/ShutterPhaseOffset=Shutter Phase Offset: ", "shutter_phase_offset"},
    {"$$$/Tessera/Importers/Kestrel/WhiteBalanceKelvin=White Balance Kelvin: ", "white_balance_kelvin"},
    {"$$$/Tessera/Importers/Kestrel/WhiteBalanceTint=White Balance Tint: ", "white_balance_tint"},
};

// Kept apart from the recording items so that the sample rate follows the audio format line.
constexpr MetadataLine kAudioLines[] = {
    {"$$$/Tessera/Importers/Kestrel/Samplerate=Sample Rate: ", "samplerate"},
};

std::string ToStdString(velacore::UTF16View inText)
{
    return velacore::UTF16ToUTF8(inText);
}

std::string Localized(const char* inKey)
{
    return ToStdString(velacore::config::Localize(inKey));
}

std::string Line(const char* inLabel, std::string_view inValue)
{
    // Only the label is localized; the value is added as it is. With the English label for ISO, a
    // value of 800 gives "ISO: 800" and a line break.
    return Localized(inLabel).append(inValue) + '\n';
}

std::string MetadataLines(const VireoSDK::Clip& inClip, std::span<const MetadataLine> inLines)
{
    std::string text;
    // Asking first means that a missing item yields no line at all, instead of a label with
    // nothing behind it. If the clip has none of the items, the result is an empty string.
    for (const MetadataLine& line : inLines)
        if (inClip.HasMetadata(line.mItem))
            text += Line(line.mLabel, inClip.GetMetadataString(line.mItem));
    return text;
}

std::string FormatLines(const VireoSDK::Clip& inClip, const KestrelClient::ZenoR3FileClient& inInfo)
{
    using std::to_string;
    // These four lines appear for every clip. The frame rate is shown as its two stored numbers,
    // so 24000 over 1001 stays exact and is not rounded to a decimal.
    return Line("$$$/Tessera/Importers/Kestrel/MinimumColorVersion=Minimum Color Version: ",
                to_string(static_cast<std::int32_t>(inClip.GetMinimumColorVersion()))) +
           Line("$$$/Tessera/Importers/Kestrel/Resolution=Resolution: ",
                to_string(static_cast<std::int32_t>(inInfo.mWidth)) + 'x' +
                    to_string(static_cast<std::int32_t>(inInfo.mHeight))) +
           Line("$$$/Tessera/Importers/Kestrel/FrameRateNum=FrameRate Num: ", to_string(inInfo.mFrameRateNumerator)) +
           Line("$$$/Tessera/Importers/Kestrel/FrameRateDen=FrameRate Den: ", to_string(inInfo.mFrameRateDenominator));
}

std::string TimecodeLines(const KestrelClient::ZenoR3FileClient& inInfo)
{
    // Every preference other than edge is shown as absolute. The word is itself a localization
    // key, so it goes through Localized before it is handed to Line as a value.
    const char* preference = inInfo.mTimecodePreference == KestrelClient::kTimecodeEdge
                                 ? "$$$/Tessera/Importers/Kestrel/Edge=Edge"
                                 : "$$$/Tessera/Importers/Kestrel/Absolute=Absolute";
    std::string text;
    // Only the reel line depends on its value; both timecode lines are written even when their
    // text is empty.
    if (!inInfo.mReelName.Get().empty())
        text += Line("$$$/Tessera/Importers/Kestrel/ReelID=Reel ID: ", inInfo.mReelName.Get());
    text += Line("$$$/Tessera/Importers/Kestrel/TimecodePreference=Timecode Preference: ", Localized(preference));
    text += Line("$$$/Tessera/Importers/Kestrel/EdgeTimecode=Edge Timecode: ", inInfo.mEdgeTimecode.Get());
    text += Line("$$$/Tessera/Importers/Kestrel/AbsoluteTimecode=Absolute Timecode: ", inInfo.mAbsoluteTimecode.Get());
    return text;
}

std::string AudioFormatLine(const VireoSDK::Clip& inClip)
{
    // An empty string adds nothing to the text, so the caller can append the result without a
    // check.
    if (!inClip.HasMetadata("audio_format"))
        return {};
    // Zero is shown as Integer and any other value as Float. These two words are not localized.
    return Line("$$$/Tessera/Importers/Kestrel/AudioFormat=Audio Format: ",
                inClip.GetMetadataInt("audio_format") != 0 ? "Float" : "Integer");
}

} // namespace

std::string MakeClipDetailsText(const VireoSDK::Clip& inClip, const KestrelClient::ZenoR3FileClient& inInfo)
{
    // The English heading brings its own line breaks: one before it, to set it off from any text
    // in front, and a blank line after it.
    std::string text = Localized("$$$/Tessera/Importers/Kestrel/VireoDetails=\nVireo VRW Details:\n\n");
    text += MetadataLines(inClip, kCameraLines);
    text += FormatLines(inClip, inInfo);
    text += TimecodeLines(inInfo);
    text += MetadataLines(inClip, kRecordingLines);
    text += AudioFormatLine(inClip);
    text += MetadataLines(inClip, kAudioLines);
    return text;
}

} // namespace Kestrel
