/*
 * Compares the text that describes a clip with lines built from the same metadata that went into
 * the clip. The fixture holds a recipe which a test completes before it makes the file; the
 * expected text is then put together from the camera, format, reel, timecode, shot and audio parts
 * in that order. Further tests cover metadata that is empty and text that is longer than the
 * host's buffer.
 */
#include "SelectorTest.h"

#include "VireoSDK/Clip.h"

namespace Testing {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Pairs of label and metadata key. Their order is the order of the lines in the text, so moving an
// entry changes what is expected.
const Lines kCameraLines = {{"Recording Format", "vrwcode"},
                            {"Camera Firmware Version", "camera_firmware_version"},
                            {"Camera Sensor", "sensor_name"}};

const Lines kShotLines = {{"Camera ID", "camera_id"},
                          {"Clip ID", "clip_id"},
                          {"Brightness", "brightness"},
                          {"Contrast", "contrast"},
                          {"Digital Gain Blue", "digital_gain_blue"},
                          {"Digital Gain Green", "digital_gain_green"},
                          {"Digital Gain Red", "digital_gain_red"},
                          {"Exposure Compensation", "exposure_compensation"},
                          {"Exposure Time", "exposure_time"},
                          {"GenLock Setting", "genlock_setting"},
                          {"GMT Date", "gmt_date"},
                          {"GMT Time", "gmt_time"},
                          {"ISO", "iso"},
                          {"Jam Sync Setting", "jamsync_setting"},
                          {"Local Date", "local_date"},
                          {"Local Time", "local_time"},
                          {"Saturation", "saturation"},
                          {"Shadow", "shadow"},
                          {"Shutter Degrees", "shutter_degrees"},
                          {"Shutter Fractions", "shutter_fractions"},
                          {"Shutter Phase Offset", "shutter_phase_offset"},
                          {"White Balance Kelvin", "white_balance_kelvin"},
                          {"White Balance Tint", "white_balance_tint"}};

constexpr char kHeading[] = "\nVireo VRW Details:\n\n";
constexpr char kTimecodeLines[] = "Edge Timecode: 01:02:03:04\nAbsolute Timecode: 11:12:13:14\n";

class Details : public SelectorTest
{
protected:
    /// Gives each item a value of its own, and answers the lines that show them.
    std::string Give(const Lines& inLines)
    {
        std::string text;
        // The assignment inside the sum stores the value in the recipe and also yields it for the
        // text, so the two cannot differ. The key iso gets the value "the iso" and the line "ISO:
        // the iso".
        for (const auto& [label, key] : inLines)
            text += label + ": " + (mRecipe.mMetadata[key] = "the " + key) + '\n';
        return text;
    }

    /// The lines that every clip has after those of its camera.
    static std::string GetFormatLines(const std::string& inPath)
    {
        // The colour version is asked of the SDK, so the clip file must exist before this is
        // called. The size and frame rate are those of the small clip.
        return "Minimum Color Version: " + std::to_string(VireoSDK::Clip(inPath.c_str()).GetMinimumColorVersion()) +
               "\nResolution: 128x64\nFrameRate Num: 24000\nFrameRate Den: 1001\n";
    }

    VireoSDK::ClipRecipe mRecipe =
        SmallClip({{"start_edge_timecode", "01:02:03:04"}, {"start_absolute_timecode", "11:12:13:14"}});
};

TEST_F(Details, HaveEveryLineInOrder)
{
    // The calls to Give have to come before MakeClip, because they fill the recipe from which the
    // file is made.
    const std::string camera = Give(kCameraLines);
    const std::string reel = Give({{"Reel ID", "reel_id_full"}});
    const std::string shot = Give(kShotLines);
    mRecipe.mAudioChannels = 1;
    mRecipe.mMetadata.insert({{"user_timecode_preference", "1"}, {"audio_format", "0"}, {"samplerate", "48000"}});

    const std::string path = MakeClip(mRecipe);
    const std::string details = OpenClip(path).GetDetails();
    EXPECT_EQ(details, kHeading + camera + GetFormatLines(path) + reel + "Timecode Preference: Absolute\n" +
                           kTimecodeLines + shot + "Audio Format: Integer\nSample Rate: 48000\n");
    // Format 0 is shown as Integer above, and format 2 as Float.
    EXPECT_THAT(OpenClip(SoundClip(1, {{"audio_format", "2"}})).GetDetails(), HasSubstr("Audio Format: Float\n"));
}

TEST_F(Details, LeaveOutWhatTheClipLacks)
{
    // The keys are present with empty values, and such a line is to be left out whole, label
    // included.
    for (const Lines& lines : {kCameraLines, kShotLines})
        for (const auto& line : lines)
            mRecipe.mMetadata[line.second] = "";
    mRecipe.mMetadata.insert({{"reel_id_full", ""}, {"user_timecode_preference", "0"}});

    const std::string path = MakeClip(mRecipe);
    const std::string details = OpenClip(path).GetDetails();
    EXPECT_EQ(details, kHeading + GetFormatLines(path) + "Timecode Preference: Edge\n" + kTimecodeLines);
}

TEST_F(Details, AreCutAtACharacterToFitTheBuffer)
{
    // One of the two texts has a character across the buffer's end.
    for (const std::u16string lead : {u"", u"x"})
    {
        // Each é takes two bytes, so 5000 of them overrun the 8192 bytes. Heading and label take
        // 21 + 18 = 39 bytes, which leaves 8152 before the terminator: exactly 4076 characters, or
        // 8191 bytes of text. With the x in front 8151 are left, so 4075 characters fit and the
        // text ends at 8190 bytes.
        mRecipe.mMetadata["vrwcode"] = velacore::UTF16ToUTF8(lead + std::u16string(5000, u'é'));
        imDetailsRec record{};
        record.mInstance = OpenClip(mRecipe).GetInstance();
        EXPECT_EQ(Call(12, &record), 0);
        // Without a buffer the call just reports the size, which is 8192 however long the text is.
        EXPECT_EQ(std::uint32_t{record.mBufferSize}, 8192u);

        // The buffer is larger than the size reported, so a write beyond 8192 would land in the
        // filler and be found by the last check.
        std::string buffer(9000, kUntouched);
        record.mBuffer = buffer.data();
        EXPECT_EQ(Call(12, &record), 0);
        EXPECT_GE(PeekText(buffer, 0).size(), 8190u);
        EXPECT_TRUE(PeekText(buffer, 0).ends_with("é"));
        EXPECT_EQ(buffer.find_first_not_of(kUntouched, 8192), std::string::npos);
    }
}

} // namespace
} // namespace Testing
