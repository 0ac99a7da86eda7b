/*
 * Checks the dialog's LUT popup from three sides: the entry it shows, the bytes it writes into the
 * record, and the picture in the preview. A LUT can come from a path in the record, from the
 * clip's sidecar or from the camera's metadata. Tests write the LUT files, store a flag and a path
 * in mRecord, and work the popup within Edit or Inspect. The LUTs turn a picture into one colour,
 * and differing colours reveal which of them was applied.
 */
#include "DialogTest.h"

#include <chrono>
#include <thread>

namespace Testing {
namespace {

using namespace Record;

constexpr char kNames[] = "kCreativeLUTFileName";
const Change kOn = Flag(kLutEnabled, true);
const Change kOff = Flag(kLutEnabled, false);

class Luts : public DialogTest
{
protected:
    void AddSidecarLut() const
    {
        // Green, while mWarm is reddish, so a picture tells which of the two was used. The record
        // refers to this one as "SideCarLut" and not by its path.
        MakeLut("grün.cube", 0.2f, 0.6f, 0.2f);
        WriteFile(GetSidecarPath(), SidecarNaming("grün.cube"));
    }

    const std::string mWarm = MakeLut("looks/wärm.cube");
};

TEST_F(Luts, AsShotBringsBackTheCamerasLutNotTheOneChosenLast)
{
    MakeLut("camera.cube", 0.2f, 0.2f, 0.6f);
    UseClip(StripClip(1, {{"lut_file", "camera.cube"}}));
    // Choosing "As Shot" has to undo the browse completely: the path, the flag and the preset name
    // are all part of the bytes compared.
    const std::string record = Edit([&](UIWindow& ioWindow) {
        Browse(ioWindow, mWarm);
        ioWindow["presetPopup"].Choose("As Shot");
        EXPECT_EQ(ioWindow[kNames].Text(), "camera.cube");
    });
    EXPECT_SAME_BYTES(record, mRecord);
}

TEST_F(Luts, ThePopupShowsTheLutThatADecodeApplies)
{
    AddSidecarLut();
    // Taken while the record is still the clip's default, as the reference for a picture without a
    // LUT.
    const Screenshot plain = DeliverPicture(mRecord);
    const Change foreignHandle(kLutHandle, std::uint64_t{12345});
    const Change ownHandle(kLutHandle, Peek<std::uint64_t>(OpenClip(mClipPath).GetOptions(), kLutHandle));
    // Store adds to mRecord, so a row without a handle keeps the one from the row before. The last
    // two rows name a LUT but switch it off, and the flag wins.
    const struct
    {
        std::vector<Change> mStored;
        std::string mShown;
    } kCases[] = {
        {{kOn, LutPath("SideCarLut"), foreignHandle}, "grün.cube"},
        {{kOn, LutPath(mWarm), ownHandle}, "wärm.cube"},
        {{kOn, LutPath(""), ownHandle}, "grün.cube"},
        {{kOn, LutPath(""), foreignHandle}, "No File"},
        {{kOn, LutPath(mFolder / "gone.cube")}, "No File"},
        {{kOff, LutPath(mWarm)}, "No File"},
        {{kOff, LutPath("SideCarLut"), ownHandle}, "No File"},
    };

    for (const auto& test : kCases)
    {
        SCOPED_TRACE(&test - kCases);
        const auto expectShown = [&](UIWindow& ioWindow) {
            EXPECT_EQ(ioWindow[kNames].Text(), test.mShown);
            // Compares two truths: the picture must equal the plain one exactly when "No File" is
            // shown. A name without its effect fails, and so does an effect without its name.
            EXPECT_EQ(GrabPicture(ioWindow) == plain, test.mShown == "No File");
        };
        Store(test.mStored);
        // Nothing is edited, so the record has to come back unchanged even where its LUT is gone.
        EXPECT_SAME_BYTES(Edit(expectShown), mRecord);

        // The same settings are now reached through a preset. mRecord gets another LUT first, so
        // that the popup and the preview have to change when "Look" is chosen.
        WritePreset("Look", mRecord);
        Store({kOn, LutPath(MakeLut("other.cube"))});
        Inspect([&](UIWindow& ioWindow) {
            ioWindow["presetPopup"].Choose("Look");
            expectShown(ioWindow);
        });
    }
}

TEST_F(Luts, TheChosenLutShowsAsNotLoadedWhileThePreviewGoesWithoutIt)
{
    // Longer than a sidecar that keeps changing goes without a look.
    static constexpr auto kLookAgain = std::chrono::milliseconds(400);
    AddSidecarLut();
    Store({kOn, LutPath("SideCarLut")});
    const std::string sidecar = GetSidecarPath();
    // Frame 1, because the slider goes there before the pictures are compared.
    const Screenshot ungraded = DeliverPicture(With(mRecord, {kOff}), 1);
    Edit([&](UIWindow& ioWindow) {
        const UIControl names = ioWindow[kNames];
        EXPECT_EQ(names.Text(), "grün.cube");
        // The sidecar is spoilt while the dialog is open. Moving the slider asks for another
        // frame, and that is when the popup's text has to follow.
        WriteFile(sidecar, "no document");
        ioWindow["scrubSlider"].SlideTo(1);
        EXPECT_EQ(names.Text(), "grün.cube (not loaded)");
        EXPECT_EQ(GrabPicture(ioWindow), ungraded);

        WriteFile(sidecar, SidecarNaming("grün.cube"));
        std::this_thread::sleep_for(kLookAgain);
        ioWindow["scrubSlider"].SlideTo(0);
        EXPECT_EQ(names.Text(), "grün.cube");
        // The note has left the entry's text, and the recovery has added no second entry.
        EXPECT_THAT(names.Items(), ElementsAre("No File", "Browse...", "grün.cube"));

        // A file that the record names is kept once a decode has loaded it, so the preview goes on with it.
        Browse(ioWindow, mWarm);
        std::filesystem::remove(mWarm);
        ioWindow["scrubSlider"].SlideTo(1);
        EXPECT_EQ(names.Text(), "wärm.cube");
    });
    EXPECT_THAT(mDriver.Prompts(), ElementsAre("Select a LUT: LUTs (*.cube)"));
}

TEST_F(Luts, EachEntryPutsItsPathIntoTheRecord)
{
    AddSidecarLut();
    Store({kOff, LutPath(mWarm)});
    // Each call edits the record that the call before left in mRecord, so the order of the calls
    // matters. The first needs just the flag, as the path of mWarm is already stored.
    const auto choose = [&](const std::string& inEntry, const std::vector<Change>& inChanges) {
        SCOPED_TRACE(inEntry);
        const std::string expected = With(With(mRecord, inChanges), {kCustom});
        mRecord = Edit([&](UIWindow& ioWindow) {
            ioWindow[kNames].Choose(inEntry);
            // Checked before OK is clicked: the preview must already look like a frame delivered
            // with the expected record.
            EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(expected));
        });
        EXPECT_SAME_BYTES(mRecord, expected);
    };
    choose("wärm.cube", {kOn});
    choose("grün.cube", {LutPath("SideCarLut")});
    choose("No File", {kOff, LutPath("No File Path")});
    // The record no longer names mWarm, so its entry is gone, while the sidecar's LUT is still
    // offered.
    Inspect([](UIWindow& ioWindow) {
        EXPECT_THAT(ioWindow[kNames].Items(), ElementsAre("No File", "Browse...", "grün.cube"));
    });
}

TEST_F(Luts, ChoosingTheShownEntryAgainOnlySwitchesOffALutThatCannotBeLoaded)
{
    const auto chooseAgain = [](UIWindow& ioWindow) { ioWindow[kNames].Choose(ioWindow[kNames].Text()); };
    EXPECT_SAME_BYTES(Edit(chooseAgain), mRecord);
    Store({kOn, LutPath(mWarm)});
    EXPECT_SAME_BYTES(Edit(chooseAgain), mRecord);
    // No sidecar was written in this test, so this LUT cannot be loaded, and choosing the shown
    // entry counts as an edit.
    Store({LutPath("SideCarLut")});
    EXPECT_SAME_BYTES(Edit(chooseAgain), With(mRecord, {kOff, LutPath("No File Path"), kCustom}));
}

TEST_F(Luts, BrowsingListsEachFileOnce)
{
    // Has the file name of mWarm but another folder and a blue colour. The dollar sign is a
    // literal part of the folder's name.
    const std::string namesake = MakeLut("$HOME/wärm.cube", 0.2f, 0.2f, 0.6f);
    const std::string expected = With(mRecord, {kOn, LutPath(mWarm), kCustom});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        for (const std::string& path : {mWarm, namesake, mWarm})
        {
            Browse(ioWindow, path);
            // Two fixed entries come first, so mWarm is item 2 and its namesake item 3. Browsing
            // to mWarm again must return to item 2 and not add item 4.
            EXPECT_EQ(ioWindow[kNames].Value(), path == mWarm ? 2 : 3);
            EXPECT_EQ(GrabPicture(ioWindow), DeliverPicture(With(expected, {LutPath(path)})));
        }
        EXPECT_THAT(ioWindow[kNames].Items(), ElementsAre("No File", "Browse...", "wärm.cube", "wärm.cube"));
    });
    EXPECT_SAME_BYTES(record, expected);
    EXPECT_EQ(mDriver.Prompts().front(), "Select a LUT: LUTs (*.cube)");
}

TEST_F(Luts, ABrowseThatGivesNoUsableFileChangesNothing)
{
    std::string longName;
    // Five folder names of 201 characters, slashes included, put 1005 characters before the file's
    // own name.
    for (int level = 0; level < 5; ++level)
        longName += std::string(200, 'd') + '/';
    const std::string tooLong = MakeLut(longName + "deep.cube");
    const std::string broken = WriteFile(mFolder / "broken.cube", "no LUT");

    // Run with the LUT off and on, as a failed browse must neither switch it on nor switch it off.
    for (const Change& flag : {kOff, kOn})
    {
        Store({flag, LutPath(mWarm)});
        const std::string record = Edit([&](UIWindow& ioWindow) {
            const UIControl names = ioWindow[kNames];
            const std::string shown = names.Text();
            Browse(ioWindow, std::nullopt);
            Browse(ioWindow, tooLong);
            // Both answers are queued before the choice, which leads to the file dialog and then
            // to the message. The broken file comes last, so its message is the last prompt.
            mDriver.AnswerFileDialog(broken);
            mDriver.AnswerMessageBox("OK");
            names.Choose("Browse...");

            EXPECT_EQ(names.Text(), shown);
            EXPECT_THAT(names.Items(), ElementsAre("No File", "Browse...", "wärm.cube"));
        });
        EXPECT_SAME_BYTES(record, mRecord);
        EXPECT_EQ(mDriver.Prompts().back(), "Select a LUT: " + broken + " cannot be read as a LUT.");
    }
}

} // namespace
} // namespace Testing
