/*
 * Covers the life of presets in the dialog: saving them as files, listing the folder, applying
 * them to a clip, and the fixed items of the popup. A test writes files with WritePreset or saves
 * them through the dialog, chooses items, and compares the accepted record with an expected one
 * built by With. A preset brings the look, while facts about the clip stay the clip's own. Answers
 * to input and message boxes are queued in the order in which the dialog will ask, before the
 * click that starts the questions.
 */
#include "DialogTest.h"

#include <limits>

namespace Testing {
namespace {

using namespace Record;
using testing::Contains;

constexpr char kPopup[] = "presetPopup";
constexpr char kPrompt[] = "Choose Name: Please name this preset:";
// Values of the HDR mode. Tracks count from 2, so the second is 3, and a 4 would ask for a third.
constexpr int kSmoothMotion = 1;
constexpr int kFirstTrack = 2;

class Presets : public DialogTest
{
protected:
    std::string Apply(const std::string& inName)
    {
        // Opens the dialog on mRecord and accepts it. mRecord changes only if the caller assigns
        // the result.
        return Edit([&](UIWindow& ioWindow) { ioWindow[kPopup].Choose(inName); });
    }

    void SaveAs(UIWindow& ioWindow, const std::string& inName)
    {
        // Enough for a new, valid name. Where the dialog asks more, the caller has to queue the
        // other answers itself.
        mDriver.AnswerInputBox(inName);
        ioWindow["savePresetButton"].Click();
    }

    static std::vector<std::string> ListFileItems(const UIWindow& inWindow)
    {
        const std::vector<std::string> items = inWindow[kPopup].Items();
        // Skips "As Shot", "Custom" and the separator, which are items 0 to 2. The popup must hold
        // at least these three.
        return {items.begin() + 3, items.end()};
    }

    /// A file of version 1, with the first 116 bytes of the record's settings behind the colour version.
    static std::string AsOldPresetFile(const std::string& inRecord, int inBlockVersion)
    {
        // Comes to 6 + 4 + 4 + 5 + 116 = 135 bytes: the letters, the two versions, the settings
        // from the timecode preference on, and those from kelvin on.
        return std::string("QUILLS").append(AsBytes(1)).append(AsBytes(inBlockVersion)) +
               inRecord.substr(kTimecodePreference, 5) + inRecord.substr(kKelvin, 116);
    }

    std::vector<std::string> ListFiles() const { return ListFolder(mFolder / "data/kestrel/Red"); }
};

TEST_F(Presets, OneSavedOnAClipAppliesOnAnotherWhoseFactsStay)
{
    UseClip(SmallHdrClip());
    const std::vector<Change> look = {{kISO, 1600}, {kHDRMode, 1}, {kHDRBlend, 0.5f}, {kTimecodePreference, 1}};
    Store(look);
    const std::string saved = Edit([&](UIWindow& ioWindow) {
        SaveAs(ioWindow, "Tag 1.2 früh");
        EXPECT_EQ(ioWindow[kPopup].Text(), "Tag 1.2 früh");
    });
    // The file holds the record as it was before saving. The new name goes only into the record
    // that the dialog returns.
    EXPECT_SAME_BYTES(ReadFile(GetPresetPath("Tag 1.2 früh")), AsPresetFile(mRecord));
    EXPECT_SAME_BYTES(saved, With(mRecord, {PresetName(u"Tag 1.2 früh")}));

    for (const std::uint32_t tracks : {1, 2})
    {
        // Resets mRecord to the new clip's defaults, so what the preset brings can be told from
        // what the clip has.
        UseClip(StripClip(tracks));
        const std::string expected = With(With(mRecord, look), {PresetName(u"Tag 1.2 früh")});
        mRecord = Apply("Tag 1.2 früh");
        EXPECT_SAME_BYTES(mRecord, expected);
    }
    // mRecord now carries the preset's name, and a newly opened dialog must find the item by it.
    Inspect([](UIWindow& ioWindow) { EXPECT_EQ(ioWindow[kPopup].Text(), "Tag 1.2 früh"); });
}

TEST_F(Presets, OneForATrackThatTheClipLacksAppliesWithTheClipsOwnHDRMode)
{
    UseClip(SmallHdrClip());
    Store({{kISO, 1600}});
    Edit([&](UIWindow& ioWindow) {
        // Makes the preset ask for the second track, which the strip with one track below does not
        // have.
        ioWindow["selectTrackPopup"].Choose("2");
        SaveAs(ioWindow, "Dark");
    });

    // The clip's own choice is the one that its sidecar holds.
    for (const int ownMode : {kFirstTrack, kSmoothMotion})
    {
        UseClip(StripClip(1));
        Store({{kHDRMode, ownMode}});
        const std::string record = Edit([&](UIWindow& ioWindow) {
            // Writes the stored mode to the sidecar before the preset is chosen. The expected
            // record below takes that mode over from mRecord.
            ioWindow["saveVMD"].Click();
            ioWindow[kPopup].Choose("Dark");
        });
        EXPECT_SAME_BYTES(record, With(mRecord, {{kISO, 1600}, PresetName(u"Dark")}));
    }
    // The single prompt is the one for the name: neither writing the sidecar nor applying the
    // preset may ask or warn.
    EXPECT_THAT(mDriver.Prompts(), ElementsAre(kPrompt));
}

TEST_F(Presets, NumbersBeyondTheControlsAreShownAtTheirEndsAndKeptWhole)
{
    struct Field
    {
        std::size_t mByte;
        const char* mControl;
        float mInFile;
        float mShown;
        const char* mCurve = nullptr; ///< The channel whose curve the control shows.
    };
    constexpr float kHuge = std::numeric_limits<float>::max();
    constexpr float kRoomPerPoint = 0.001f;
    // A curve has five points of 8 bytes, x before y, so + 28 is the y of the fourth point: 3 * 8
    // + 4. The first x can go up to 1 - 4 * 0.001 = 0.996, leaving room for four points after it.
    // Rows with 0.5 are within range and must show as they are.
    const Field kFields[] = {
        {kKelvin, "kelvinNumberEdit", kHuge, 9400},
        {kTint, "tintNumberEdit", -kHuge, -100},
        {kExposure, "exposureNumberEdit", 1e9f, 7},
        {kLGGGainRed, "kGainRedNumberEdit", -kHuge, 0},
        {kCDLPowerRed, "kPowerRedSlider", kHuge, 0}, // It shows 2 less the power.
        {kCDLSlopeRed, "kSlopeRedNumberEdit", 0.5f, 0.5f},
        {kHDRBlend, "BlendNumberEdit", 5, 1},
        // Each x leaves room for the points beside it.
        {kLumaCurve, "kShadowsXNumberEdit", kHuge, 1 - 4 * kRoomPerPoint, "Luma"},
        {kLumaCurve + 28, "kLightsYNumberEdit", 5, 1, "Luma"},
        {kLumaCurve + 32, "kHighlightsXNumberEdit", -kHuge, 4 * kRoomPerPoint, "Luma"},
        {kRedCurve + 8, "kDarksXNumberEdit", 0.5f, 0.5f, "Red"},
        {kRedCurve + 20, "kMidtonesYNumberEdit", -2, 0, "Red"},
    };
    UseClip(StripClip(2));
    std::vector<Change> inFile = {kLegacy, {kHDRMode, 0}};
    for (const Field& field : kFields)
        inFile.emplace_back(field.mByte, field.mInFile);
    const std::string preset = With(mRecord, inFile);
    WritePreset("Far", preset);

    // The decode develops no more than the controls show, so the picture is that of the delivered frame.
    const std::string record = Edit([&](UIWindow& ioWindow) {
        ioWindow[kPopup].Choose("Far");
        // The preview works from the loaded values, the delivered frame from the raw record. Equal
        // pictures mean that both limit the numbers alike.
        EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(preset));
        for (const Field& field : kFields)
        {
            // The curve controls show one channel at a time, so it has to be chosen before they
            // are read.
            if (field.mCurve)
                ioWindow["kColorChannelPopupID"].Choose(field.mCurve);
            EXPECT_EQ(ioWindow[field.mControl].Value(), field.mShown) << field.mControl;
        }
    });
    // Showing a limited value must not write it back: apart from the name, the record keeps the
    // file's numbers.
    EXPECT_SAME_BYTES(record, With(preset, {PresetName(u"Far")}));
}

TEST_F(Presets, OnlyValidFilesAreListed)
{
    const std::string file = AsPresetFile(mRecord);
    // Bytes after the record are tolerated, but one too few is not. Byte 5 is the last of the six
    // letters and byte 6 begins the version. An old file has 135 bytes, so cutting it to 134 makes
    // it too short. "Folder.qls" becomes a folder, which must not be listed as a preset.
    const std::pair<const char*, std::string> kFiles[] = {
        {"Longer", file + "more"},
        {"Old", AsOldPresetFile(mRecord, 13)},
        {"Short", file.substr(0, file.size() - 1)},
        {"Magic", With(file, {{5, 'Z'}})},
        {"Version 3", With(file, {{6, 3}})},
        {"Block 15", AsOldPresetFile(mRecord, 15)},
        {"Old and short", AsOldPresetFile(mRecord, 14).substr(0, 134)},
        {"Folder.qls/Inside", file},
    };
    for (const auto& [name, bytes] : kFiles)
        WriteFile(GetPresetPath(name), bytes);
    // The ending counts only in small letters, so this one must be missing from the list.
    WriteFile(mFolder / "data/kestrel/Red/Capitals.QLS", file);

    // Names a file that exists but is not listed, for which the popup falls back on "Custom".
    Store({PresetName(u"Short")});
    Inspect([](UIWindow& ioWindow) {
        EXPECT_THAT(ListFileItems(ioWindow), testing::UnorderedElementsAre("Longer", "Old"));
        EXPECT_EQ(ioWindow[kPopup].Text(), "Custom");
    });
}

TEST_F(Presets, AFileGivesAWellFormedRecord)
{
    // The LUT path fills its field to the last byte and so has no terminating zero.
    std::string odd = With(mRecord, {{kVersion, 7}, {kLutPath, std::string(kLutPathSize, 'p')}});
    for (const std::size_t reserved : {294, 296, 354, 356, 369, 372, 374, 376, 505})
        odd[reserved] = 'r';
    WritePreset(std::string(70, 'n'), odd);

    mRecord = Apply(std::string(70, 'n'));
    // The stray bytes, the version and the unterminated path are gone, and the record is the
    // clip's own but for the name. Of the name's 70 characters, 63 are kept.
    EXPECT_SAME_BYTES(mRecord, With(mClip->GetOptions(), {PresetName(std::u16string(63, u'n').c_str())}));
    // The shortened name still has to lead to its file, which is the first item behind the three
    // fixed ones.
    Inspect([](UIWindow& ioWindow) { EXPECT_EQ(ioWindow[kPopup].Value(), 3); });
}

TEST_F(Presets, AnOldFileGetsInitialValuesForWhatItLacks)
{
    // This clip's own settings are the SDK's initial ones.
    const std::string old = With(mRecord, {{kTimecodePreference, 1}, {kKelvin, 3200.f}, {kColorSpace, 12}, {125, 4}});
    // Gives mRecord values that the old file does not supply. They must not survive, as the result
    // is compared with a record that has the initial ones.
    Store({{kShadow, 1.f}, {265, 0.5f}, {309, 0.5f}, LutPath("/some.cube")});
    for (const int blockVersion : {13, 14})
    {
        WriteFile(GetPresetPath("Old"), AsOldPresetFile(old, blockVersion));
        // The file's block version decides the colour version: 13 gives 1 and 14 gives 2.
        EXPECT_SAME_BYTES(Apply("Old"), With(old, {{kColorVersion, blockVersion == 13 ? 1 : 2},
                                                   Flag(kUseCameraOrientation, false),
                                                   {kHDRMode, 0},
                                                   PresetName(u"Old")}));
    }
}

TEST_F(Presets, TheSeparatorAFileThatHasGoneAndOneThatNoDecodeCouldDevelopChangeNothing)
{
    WritePreset("Gone", With(mRecord, {{kISO, 100}}));
    WritePreset("Noise", With(mRecord, {{kKelvin, std::numeric_limits<float>::quiet_NaN()}}));
    WritePreset("Endless", With(mRecord, {{kHDRBlend, std::numeric_limits<float>::infinity()}}));
    // No clip has more than two tracks.
    WritePreset("Track", With(mRecord, {{kHDRMode, 1151042217}}));
    // Tracks begin at mode 2, so 4 would be the third.
    WritePreset("Third track", With(mRecord, {{kHDRMode, 4}}));
    WritePreset("Before the blends", With(mRecord, {{kHDRMode, -1}}));
    const std::string kRefused[] = {"Gone", "Noise", "Endless", "Track", "Third track", "Before the blends"};
    const std::string record = Edit([&](UIWindow& ioWindow) {
        // Removed while the dialog is open, so the item is still listed when its file is gone.
        std::filesystem::remove(GetPresetPath("Gone"));
        for (const std::string& item : kRefused)
        {
            // Each refusal shows a message, and its answer must be waiting before the item is
            // chosen.
            mDriver.AnswerMessageBox("OK");
            ioWindow[kPopup].Choose(item);
            EXPECT_EQ(ioWindow[kPopup].Text(), "As Shot");
        }
        // The separator. No answer is queued, as choosing it brings up no message.
        ioWindow[kPopup].Choose(2);
        EXPECT_EQ(ioWindow[kPopup].Text(), "As Shot");
    });
    EXPECT_SAME_BYTES(record, mRecord);
    for (const std::string& name : kRefused)
        EXPECT_THAT(mDriver.Prompts(), Contains("Load Preset: \"" + name +
                                                "\" cannot be read, or its settings are damaged. The settings are "
                                                "unchanged."));
}

TEST_F(Presets, AsShotTakesTheCamerasImageSettingsNotTheSidecars)
{
    Store({{kISO, 100}, {kTimecodePreference, 1}, kCustom});
    const std::string record = Edit([](UIWindow& ioWindow) {
        // Puts the ISO of 100 into the sidecar. If "As Shot" read its settings from there, the
        // result would be 100 and not the camera's 800.
        ioWindow["saveVMD"].Click();
        ioWindow[kPopup].Choose("As Shot");
    });
    // The timecode preference stays at 1, as it is not one of the image settings.
    EXPECT_SAME_BYTES(record, With(mRecord, {{kISO, 800}, PresetName(u"As Shot")}));
}

TEST_F(Presets, CustomBringsBackTheUsersEditsAndTheirLut)
{
    const std::string other = With(mRecord, {{kISO, 100}, Flag(kLutEnabled, true), LutPath(MakeLut("other.cube"))});
    WritePreset("Other", other);
    // A file with the same name as the fixed item. The items are therefore chosen by number below:
    // 1 is the fixed one and 3 the file.
    WritePreset("Custom", other);
    const std::string own = MakeLut("own.cube", 0.2f, 0.2f, 0.6f);

    // A name that no file has counts as "Custom" too.
    for (const char16_t* name : {u"Custom", u"Deleted"})
    {
        Store({PresetName(name)});
        const std::string record = Edit([&](UIWindow& ioWindow) {
            // The edits that "Custom" has to remember are a tint and a LUT. The presets chosen
            // below replace both.
            ioWindow["tintScrubSlider"].SlideTo(30);
            Browse(ioWindow, own);
            EXPECT_THAT(ListFileItems(ioWindow), ElementsAre("Custom", "Other"));
            // Goes to "Other", "As Shot", back to the edits, to the file "Custom", and back again.
            // The edits must survive two presets in a row as well as the file that shares their
            // name.
            for (const int item : {4, 0, 1, 3, 1})
                ioWindow[kPopup].Choose(item);
            EXPECT_EQ(ioWindow["kCreativeLUTFileName"].Text(), "own.cube");
        });
        EXPECT_SAME_BYTES(record, With(mRecord, {{kTint, 30.f}, Flag(kLutEnabled, true), LutPath(own), kCustom}));
    }
}

TEST_F(Presets, ANameThatDiffersOnlyInCaseMeansTheExistingFile)
{
    const std::string earlier = With(mRecord, {{kISO, 100}});
    WritePreset("Look", earlier);
    const std::string record = Edit([&](UIWindow& ioWindow) {
        // "No" to overwriting leads back to the question for a name, which is then cancelled. This
        // gives the first three prompts in the list below.
        mDriver.AnswerInputBox("look");
        mDriver.AnswerMessageBox("No");
        mDriver.AnswerInputBox(std::nullopt);
        ioWindow["savePresetButton"].Click();
        // Checked between the two attempts, because the second one does overwrite the file.
        EXPECT_SAME_BYTES(ReadFile(GetPresetPath("Look")), AsPresetFile(earlier));
        EXPECT_EQ(ioWindow[kPopup].Text(), "As Shot");

        mDriver.AnswerInputBox("LOOK");
        mDriver.AnswerMessageBox("Yes");
        ioWindow["savePresetButton"].Click();
        EXPECT_THAT(ListFileItems(ioWindow), ElementsAre("Look"));
    });

    const std::string question =
        "File Exists Error: " + GetPresetPath("Look") + " already exists on Disk. Would you like to overwrite it?";
    EXPECT_THAT(mDriver.Prompts(), ElementsAre(kPrompt, question, kPrompt, kPrompt, question));
    // "LOOK" was typed, but the file keeps the spelling it had, and so do the popup and the
    // record.
    EXPECT_THAT(ListFiles(), ElementsAre("Look.qls"));
    EXPECT_SAME_BYTES(ReadFile(GetPresetPath("Look")), AsPresetFile(mRecord));
    EXPECT_SAME_BYTES(record, With(mRecord, {PresetName(u"Look")}));
}

TEST_F(Presets, TheNameOfAFixedItemMakesAFileOfItsOwn)
{
    Store({{kISO, 100}});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        // The first two differ from fixed items in case, and the last is spelt like the separator.
        // They must be saved without a question and listed among the files.
        for (const char* name : {"as shot", "custom", "------------"})
            SaveAs(ioWindow, name);
        EXPECT_THAT(ListFileItems(ioWindow), ElementsAre("as shot", "custom", "------------"));
    });
    EXPECT_SAME_BYTES(record, With(mRecord, {PresetName(u"------------")}));
}

TEST_F(Presets, NoNameLeadsOutOfTheFolder)
{
    Inspect([&](UIWindow& ioWindow) {
        for (const char* name : {"../Out", "..\\Out", "What?", ""})
        {
            // Queues four refused names, each with its message, after which the dialog asks again.
            // The click comes with the fifth name in SaveAs, so the whole sequence runs from one
            // click.
            mDriver.AnswerInputBox(name);
            mDriver.AnswerMessageBox("OK");
        }
        SaveAs(ioWindow, "..");
    });
    EXPECT_EQ(mDriver.Prompts().at(1), "Invalid preset name: A preset name cannot contain any of the following "
                                       "characters:\n\\ / : * ? \" < > |");
    EXPECT_THAT(ListFolder(mFolder / "data/kestrel"), ElementsAre("Red"));
    // Two dots are a valid name here, as the ending makes them the plain file name "...qls".
    EXPECT_THAT(ListFiles(), ElementsAre("...qls"));
}

TEST_F(Presets, AWriteThatFailsHalfWayIsReportedAndCostsNothing)
{
    const std::string earlier = With(mRecord, {{kISO, 100}});
    WritePreset("Look", earlier);
    const std::string record = Edit([&](UIWindow& ioWindow) {
        mFaults.Fail("file.write", 1);
        // One click runs through two failures: overwriting "Look", then writing "New". After each
        // message the dialog asks for a name again, until the last answer cancels.
        mDriver.AnswerInputBox("Look");
        mDriver.AnswerMessageBox("Yes");
        mDriver.AnswerMessageBox("OK");
        mDriver.AnswerInputBox("New");
        mDriver.AnswerMessageBox("OK");
        mDriver.AnswerInputBox(std::nullopt);
        ioWindow["savePresetButton"].Click();
        EXPECT_THAT(ListFileItems(ioWindow), ElementsAre("Look"));
    });
    // Prompt 0 asks for the name and 1 whether to overwrite, so 2 is the first report.
    EXPECT_EQ(mDriver.Prompts().at(2),
              "Save Preset: " + GetPresetPath("Look") + " could not be written: the disk is full");
    // Neither "New" nor a half-written file may remain, and the earlier preset must still have its
    // old bytes.
    EXPECT_THAT(ListFiles(), ElementsAre("Look.qls"));
    EXPECT_SAME_BYTES(ReadFile(GetPresetPath("Look")), AsPresetFile(earlier));
    EXPECT_SAME_BYTES(record, mRecord);
}

TEST_F(Presets, TheDialogWorksWhereNoFolderCanBeMade)
{
    // A plain file where the presets' parent folder would have to be, so that the folder cannot be
    // created.
    WriteFile(mFolder / "data", "a file");
    const std::string record = Edit([&](UIWindow& ioWindow) {
        // An edit made before the failed save, which must still reach the record when the dialog
        // is accepted.
        ioWindow["tintNumberEdit"].Enter("12");
        mDriver.AnswerInputBox("Look");
        mDriver.AnswerMessageBox("OK");
        mDriver.AnswerInputBox(std::nullopt);
        ioWindow["savePresetButton"].Click();
    });
    EXPECT_THAT(mDriver.Prompts().at(1), HasSubstr("could not be written"));
    EXPECT_SAME_BYTES(record, With(mRecord, {{kTint, 12.f}}));
}

} // namespace
} // namespace Testing
