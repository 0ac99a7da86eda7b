// "Save to VMD" and "Reload from VMD".

#include "DialogTest.h"

#include "Support/Process.h"

namespace Testing {
namespace {

using namespace Record;

constexpr char kLutNames[] = "kCreativeLUTFileName";

class Sidecar : public DialogTest
{
protected:
    // Two tracks are needed because the tests choose blend modes and track 2, and the popup is
    // disabled for a clip with one track.
    Sidecar() { UseClip(StripClip(2)); }

    // A separate process cannot draw on anything the dialog still holds in memory, so the result
    // rests on what was written to disk. The old output is removed first, lest a failed run return
    // the record of an earlier pass.
    std::string ReloadInAnotherProcess() const
    {
        const std::string path = mFolder / "reloaded";
        std::filesystem::remove(path);
        const ProcessResult result = RunProcess({KESTREL_HOST_PROGRAM, "vmd", "reload", mClipPath, "--options", path});
        EXPECT_EQ(result.mStatus, 0) << result.mErrors;
        return ReadFile(path);
    }

    /// Without what no sidecar holds.
    static std::string Comparable(const std::string& inRecord)
    {
        // Both sides of a comparison go through this, so a handle or a preset mark that differs
        // between them drops out.
        return With(inRecord, {{kLutHandle, std::uint64_t{0}}, kCustom});
    }
};

TEST_F(Sidecar, WhatIsSavedComesBackTheSameInAnotherProcess)
{
    // Each edit starts from the same mRecord, as Edit returns its result without storing it. The
    // LUT's name and folder also test a path that is not plain ASCII.
    const Script kEdits[] = {
        [&](UIWindow& ioWindow) { Browse(ioWindow, MakeLut("looks/wärm.cube")); },
        [](UIWindow& ioWindow) {
            ioWindow["selectTrackPopup"].Choose("Smooth Motion");
            ioWindow["BlendNumberEdit"].Enter("0.3");
        },
        [](UIWindow& ioWindow) { ioWindow["selectTrackPopup"].Choose("2"); },
    };
    for (const Script& edit : kEdits)
    {
        const std::string record = Edit([&](UIWindow& ioWindow) {
            ioWindow["tintNumberEdit"].Enter("12.34");
            edit(ioWindow);
            ioWindow["saveVMD"].Click();
        });
        EXPECT_SAME_BYTES(Comparable(ReloadInAnotherProcess()), Comparable(record));
    }
}

TEST_F(Sidecar, ABrowsedLutOutlastsSaveReloadAndSave)
{
    // The clip is opened with a sidecar that already names another LUT, so the first save has to
    // replace that name in both the file and the popup.
    MakeLut("earlier.cube", 0.2f, 0.2f, 0.6f);
    WriteFile(GetSidecarPath(), SidecarNaming("earlier.cube"));
    mRecord = OpenClip(mClipPath).GetOptions();
    const std::string lut = MakeLut("looks/wärm.cube");

    const std::string record = Edit([&](UIWindow& ioWindow) {
        Browse(ioWindow, lut);
        const Screenshot picture = GrabPicture(ioWindow);
        ioWindow["saveVMD"].Click();
        EXPECT_THAT(ioWindow[kLutNames].Items(), testing::Not(testing::Contains("earlier.cube")));

        // Clearing the choice first makes the reload prove itself: the LUT shown afterwards can
        // only have come from the sidecar.
        ioWindow[kLutNames].Choose("No File");
        ioWindow["reset"].Click();
        EXPECT_THAT(ioWindow[kLutNames].Items(), ElementsAre("No File", "Browse...", "wärm.cube"));
        EXPECT_EQ(ioWindow[kLutNames].Value(), 2);
        EXPECT_EQ(GrabPicture(ioWindow), picture);
        // Saving straight after a reload must write the LUT again from what the reload brought in,
        // not from a file the user browsed to.
        ioWindow["saveVMD"].Click();
    });
    // The opened record names its LUT as SideCarLut rather than by path, so it compares equal
    // although the LUT behind it has changed. The path that was saved shows only in the other
    // process.
    EXPECT_SAME_BYTES(Comparable(record), Comparable(mRecord));
    EXPECT_EQ(PeekText(ReloadInAnotherProcess(), kLutPath), lut);
}

TEST_F(Sidecar, ReloadTakesTheFilesAsTheyAreNowAndKeepsTheRestOfTheRecord)
{
    const std::string saved = With(mRecord, {{kISO, 1600}, {kHDRMode, 1}, {kHDRBlend, 0.3f}});
    // These settings are not taken from the sidecar and must survive the reload. Those in the
    // second Store below must give way to the saved ones.
    const std::vector<Change> rest = {
        {kTimecodePreference, 1}, Flag(kUseCameraOrientation, false), LutPath(MakeLut("own.cube"))};
    Store(rest);
    Store({Flag(kLutEnabled, true), {kTint, 30.f}, {kHDRMode, 0}, {kHDRBlend, -0.5f}});

    const std::string record = Edit([&](UIWindow& ioWindow) {
        // The sidecar is written by another instance while the dialog is open, so the reload has
        // to read the file anew.
        OpenClip(mClipPath, saved).RunSettingsCommand(imCommandSaveSidecar);
        ioWindow["reset"].Click();
        EXPECT_EQ(ioWindow["presetPopup"].Text(), "Custom");
        // The popup shows no file, yet the record still holds the path of own.cube, which is part
        // of the rest compared below.
        EXPECT_EQ(ioWindow[kLutNames].Text(), "No File");

        // The reload brings Smooth Motion with 0.3, but Blend keeps the -0.5 it had before. Going
        // back to Smooth Motion ends the script on the reloaded mode and blend.
        ioWindow["selectTrackPopup"].Choose("Blend");
        EXPECT_EQ(ioWindow["BlendSlider"].Value(), -0.5);
        ioWindow["selectTrackPopup"].Choose("Smooth Motion");
    });
    EXPECT_SAME_BYTES(record, With(With(saved, rest), {kCustom}));
}

TEST_F(Sidecar, ReloadChangesNothingWhenTheClipHasGone)
{
    Store({{kISO, 100}});
    const std::string record = Edit([&](UIWindow& ioWindow) {
        // The clip goes while the dialog is open. The record must come back without even the
        // custom mark, unlike after a reload that works.
        std::filesystem::remove(mClipPath);
        ioWindow["reset"].Click();
    });
    EXPECT_SAME_BYTES(record, mRecord);
}

TEST_F(Sidecar, ReloadOverASidecarThatCannotBeReadSaysSoAndChangesNothing)
{
    Store({{kExposure, 1.5f}, {kKelvin, 3200.f}, Flag(kLutEnabled, true), LutPath(MakeLut("own.cube"))});
    const std::vector<std::string> unreadable = UnreadableSidecars("own.cube");
    for (const std::string& sidecar : unreadable)
    {
        WriteFile(GetSidecarPath(), sidecar);
        const std::string record = Edit([&](UIWindow& ioWindow) {
            const std::string kelvin = ioWindow["kelvinNumberEdit"].Text();
            // The answer is set before the click because the message box opens during it.
            mDriver.AnswerMessageBox("OK");
            ioWindow["reset"].Click();
            EXPECT_EQ(ioWindow["kelvinNumberEdit"].Text(), kelvin);
            EXPECT_EQ(ioWindow[kLutNames].Text(), "own.cube");
        });
        EXPECT_SAME_BYTES(record, mRecord);
        EXPECT_EQ(ReadFile(GetSidecarPath()), sidecar);
    }
    // Prompts pile up over the whole test, so their number shows that each unreadable sidecar
    // raised exactly one message.
    EXPECT_EQ(mDriver.Prompts(),
              std::vector<std::string>(unreadable.size(), "Reload from VMD: " + GetSidecarPath() +
                                                              " could not be read. The settings were not changed."));

    // Without a sidecar the clip's own settings are the camera's.
    std::filesystem::remove(GetSidecarPath());
    const float cameraKelvin = Peek<float>(OpenClip(mClipPath).GetOptions(), kKelvin);
    // If the camera's value equalled the stored 3200, the last check could not tell a reload from
    // one that did nothing.
    ASSERT_NE(cameraKelvin, 3200.f);
    const std::string record = Edit([](UIWindow& ioWindow) { ioWindow["reset"].Click(); });
    EXPECT_EQ(Peek<float>(record, kKelvin), cameraKelvin);
}

TEST_F(Sidecar, ASaveThatFailsSaysSoAndLeavesTheFile)
{
    const std::string sidecar = SidecarNaming("earlier.cube");
    WriteFile(GetSidecarPath(), sidecar);
    const auto failToSave = [&](UIWindow& ioWindow) {
        mDriver.AnswerMessageBox("OK");
        ioWindow["saveVMD"].Click();
        EXPECT_EQ(ReadFile(GetSidecarPath()), sidecar);
    };

    Store({Flag(kLutEnabled, true), LutPath(mFolder / "gone.cube")});
    EXPECT_SAME_BYTES(Edit(failToSave), mRecord);
    // Disabling the LUT removes the first cause of failure, although its path is still stored.
    // Otherwise the save would be refused for the LUT again and never reach the failing write.
    Store({Flag(kLutEnabled, false)});
    mFaults.Fail("file.write");
    EXPECT_SAME_BYTES(Edit(failToSave), mRecord);

    EXPECT_THAT(mDriver.Prompts(),
                ElementsAre(HasSubstr("their LUT cannot be loaded"),
                            "Save to VMD: The settings could not be written to the clip's VMD file: the disk is full"));
}

TEST_F(Sidecar, ASaveOverASidecarThatCannotBeReadSaysSoAndChangesNothing)
{
    MakeLut("earlier.cube");
    WriteFile(GetSidecarPath(), SidecarNaming("earlier.cube"));
    const std::string withSidecarLut = OpenClip(mClipPath).GetOptions();
    const std::string unreadable = "<vmd><looks2>";

    // One record refers to the sidecar's LUT and one does not. The braced list holds copies, so
    // assigning mRecord in the first pass leaves the second element as it was.
    for (const std::string& opened : {withSidecarLut, mRecord})
    {
        mRecord = opened;
        const std::string record = Edit([&](UIWindow& ioWindow) {
            const std::vector<std::string> items = ioWindow[kLutNames].Items();
            const std::string shown = ioWindow[kLutNames].Text();
            // Written after the dialog has opened and its LUT list has been noted, so a failed
            // save that touched the list or the choice would show.
            WriteFile(GetSidecarPath(), unreadable);
            mDriver.AnswerMessageBox("OK");
            ioWindow["saveVMD"].Click();
            EXPECT_EQ(ioWindow[kLutNames].Items(), items);
            EXPECT_EQ(ioWindow[kLutNames].Text(), shown);
        });
        EXPECT_SAME_BYTES(record, mRecord);
        EXPECT_EQ(ReadFile(GetSidecarPath()), unreadable);
        EXPECT_EQ(mDriver.Prompts().back(),
                  "Save to VMD: " + GetSidecarPath() + " could not be read. The settings were not saved.");
    }
    // Confirms that the first record really named the sidecar's LUT, without which the two passes
    // would test the same case.
    EXPECT_EQ(PeekText(withSidecarLut, kLutPath), "SideCarLut");
}

} // namespace
} // namespace Testing
